#include "document/UnusedPictures.h"

#include "document/PictureIndex.h"
#include "model/CalendarImage.h"
#include "platform/store/ManagedObjectContext.h"
#include "platform/store/UndoRegistrationPause.h"

#include <QSet>

void UnusedPictures::cleanupUnusedImages(ManagedObjectContext &context, PictureIndex &pictures)
{
    // One fetch for all names rather than one per picture.
    FetchRequest request;
    request.entityName = QStringLiteral("CalendarImage");
    QSet<QString> shown;
    for (const ManagedObject *object : context.executeFetchRequest(request))
        if (const auto *picture = dynamic_cast<const CalendarImage *>(object))
            shown.insert(picture->name());
    const UndoRegistrationPause pause(&context);
    for (const QString &name : pictures.names())
        if (!shown.contains(name))
            pictures.removeImageNamed(name);
}
