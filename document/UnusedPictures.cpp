#include "document/UnusedPictures.h"

#include "document/PictureIndex.h"
#include "model/CalendarImage.h"
#include "platform/store/ManagedObjectContext.h"

namespace {

// One fetch for all names rather than one per picture.
QSet<QString> namedPictures(const ManagedObjectContext &context)
{
    FetchRequest request;
    request.entityName = QStringLiteral("CalendarImage");
    QSet<QString> named;
    for (const ManagedObject *object : context.executeFetchRequest(request))
        if (const auto *picture = dynamic_cast<const CalendarImage *>(object))
            named.insert(picture->name());
    return named;
}

} // namespace

void UnusedPictures::noteUnclaimed(const ManagedObjectContext &context, PictureIndex &pictures)
{
    QSet<QString> unclaimed;
    if (!pictures.entries().isEmpty()) {
        const QSet<QString> named = namedPictures(context);
        for (const QString &name : pictures.names())
            if (!named.contains(name))
                unclaimed.insert(name);
    }
    pictures.setUnclaimedNames(std::move(unclaimed));
}

QSet<QString> UnusedPictures::unnamed(const ManagedObjectContext &context, const PictureIndex &pictures)
{
    if (pictures.unclaimedNames().isEmpty())
        return {};
    return QSet<QString>(pictures.unclaimedNames()).subtract(namedPictures(context));
}

QSet<QString> UnusedPictures::removable(const ManagedObjectContext &context, const PictureIndex &pictures)
{
    return pictures.picturesAmong(unnamed(context, pictures));
}

void UnusedPictures::cleanupUnusedImages(const ManagedObjectContext &context, PictureIndex &pictures)
{
    const QSet<QString> unused = unnamed(context, pictures);
    pictures.removeImagesNamed(pictures.picturesAmong(unused));
    // The rest hold no pictures: not ours to delete, nor to look at again
    // at every save.
    pictures.setUnclaimedNames(QSet<QString>(pictures.unclaimedNames()).subtract(unused));
}
