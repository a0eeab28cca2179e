#include "document/DocumentDataUpgrade.h"

#include "document/DocumentConstants.h"
#include "document/DocumentSettings.h"
#include "document/LayoutIntervalPage.h"
#include "document/DocumentVersionCheck.h"
#include "grids/DayLayout.h"
#include "grids/Grid.h"
#include "model/Calendar.h"
#include "model/CalendarEvent.h"
#include "model/DetachedEvent.h"
#include "model/EventDisplayLocation.h"
#include "model/OVManagedObjectContext.h"
#include "model/Recurrence.h"
#include "platform/prompt/Prompter.h"
#include "platform/store/UndoRegistrationPause.h"
#include "platform/strings/LocalizedString.h"
#include "platform/strings/StringFormat.h"

namespace {

template<class T>
void fixEvery(OVManagedObjectContext &context, const QString &entityName)
{
    FetchRequest request;
    // Subentities too (month, week and day grids are grids); a second repair
    // of an object does nothing.
    request.entityName = entityName;
    for (ManagedObject *object : context.executeFetchRequest(request))
        if (auto *typed = dynamic_cast<T *>(object))
            typed->fixDateBoundaries504();
}

} // namespace

bool DocumentDataUpgrade::updateDataForNewVersion(OVManagedObjectContext &context, DocumentSettings &settings,
                                                  const QString &documentName)
{
    const QVariant stamp = settings.value(OVDocumentEditorVersion);
    const QString editorVersion = stamp.typeId() == QMetaType::QString ? stamp.toString() : QString();
    if (!DocumentVersionCheck::isDataUpdateNeededForDocumentEditorVersion(editorVersion))
        return false;
    updateDataForVersion504(context, settings, documentName);
    return true;
}

void DocumentDataUpgrade::updateDataForVersion504(OVManagedObjectContext &context, DocumentSettings &settings,
                                                  const QString &documentName)
{
    ProgressRequest progress;
    progress.message = stringWithFormat(ovString(QStringLiteral("DocumentUpdatingDataMessage")),
                                        {documentName});
    progress.determinate = false;
    progress.cancellable = false;
    const std::unique_ptr<ProgressPanel> panel = Prompter::current().beginProgress(progress);

    settings.removeValue(OVEventDateMap);
    const UndoRegistrationPause pause(&context);
    // Layouts keep no day boundaries of their own; their pages and grids do.
    fixEvery<Calendar>(context, QStringLiteral("Calendar"));
    fixEvery<DayLayout>(context, QStringLiteral("DayLayout"));
    fixEvery<Event>(context, QStringLiteral("DetachedEvent"));
    fixEvery<Recurrence>(context, QStringLiteral("Recurrence"));
    fixEvery<Event>(context, QStringLiteral("CalendarEvent"));
    fixEvery<EventDisplayLocation>(context, QStringLiteral("EventDisplayLocation"));
    fixEvery<Grid>(context, QStringLiteral("Grid"));
    fixEvery<LayoutIntervalPage>(context, LayoutIntervalPageEntity);
}
