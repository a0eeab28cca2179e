/*
 * Registers the debugging commands in a command table as lambdas, so almost all of the work
 * happens later, when a command runs. The commands for a document fetch it through frontDocument
 * at that moment and share one validator that asks whether there is a document. The four object
 * dumps come from a small local table that pairs a command name with a heading and a method of the
 * object context.
 */
#include "app/services/DebugCommands.h"

#include "app/AppLog.h"
#include "document/CalendarDocument.h"
#include "document/CalendarLayout.h"
#include "document/DocumentConstants.h"
#include "document/DocumentLifecycle.h"
#include "editing/EditingConstants.h"
#include "elements/items/DisplayItem.h"
#include "model/OVManagedObjectContext.h"
#include "platform/commands/CommandTable.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/store/ManagedObject.h"

namespace {

using ObjectList = QList<ManagedObject *> (ManagedObjectContext::*)() const;

// One description per line, in the order of the list; an empty list gives an empty string, so the
// log then shows just the heading.
QString descriptions(const QList<ManagedObject *> &objects)
{
    QStringList lines;
    for (const ManagedObject *object : objects)
        lines << object->description();
    return lines.join(QLatin1Char('\n'));
}

} // namespace

void DebugCommands::addCommands(CommandTable &table, std::function<CalendarDocument *()> frontDocument,
                                std::function<void()> reloadPictureBrowser)
{
    // The flag is flipped before the notification is posted, so whoever redraws in answer to it
    // sees the new state. The validator reads the flag afresh on each call and so follows changes
    // made elsewhere.
    table.addValidated(
        QStringLiteral("debug_toggleCacheImageDrawing:"),
        [] {
            DisplayItem::toggleCachedDrawing();
            qCInfo(appLog, "DisplayItems cache drawing: %s", DisplayItem::isCachedDrawing() ? "YES" : "NO");
            NotificationCenter::defaultCenter().post(CalendarViewRedisplayNotification);
        },
        [] { return CommandState{true, std::nullopt, DisplayItem::isCachedDrawing()}; });
    table.add(QStringLiteral("debug_SignalCalendarLayouts:"),
              [] { NotificationCenter::defaultCenter().post(Debug_CalendarLayoutSignal); });
    // The two log lines enclose the call: whatever is logged between the arrows happened during
    // the reload, and a missing second arrow means that it did not return.
    table.add(QStringLiteral("debug_RefreshMediaBrowser:"), [reloadPictureBrowser] {
        qCInfo(appLog, "--> debug_RefreshMediaBrowser");
        reloadPictureBrowser();
        qCInfo(appLog, "<-- debug_RefreshMediaBrowser");
    });

    // The document commands below dereference frontDocument() without a test of their own. They
    // depend on this validator and must not be run while it answers false.
    const auto hasDocument = [frontDocument] { return frontDocument() != nullptr; };
    table.add(QStringLiteral("debug_toggleAllShadowDrawingInLayout:"), [frontDocument] {
        // A document may have no current layout; the command then does nothing.
        if (CalendarLayout *layout = frontDocument()->currentLayout())
            layout->toggleShadowDrawing();
    }, hasDocument);
    const struct
    {
        QString command;
        const char *title;
        // A pointer to one of the context's const list methods, which lets one lambda serve all
        // four dumps.
        ObjectList list;
    } dumps[] = {
        {QStringLiteral("debug_DumpRegisteredObjectsGraph:"), "Registered", &ManagedObjectContext::registeredObjects},
        {QStringLiteral("debug_DumpInsertedObjectsGraph:"), "Inserted", &ManagedObjectContext::insertedObjects},
        {QStringLiteral("debug_DumpDeletedObjectsGraph:"), "Deleted", &ManagedObjectContext::deletedObjects},
        {QStringLiteral("debug_DumpUpdatedObjectsGraph:"), "Updated", &ManagedObjectContext::updatedObjects},
    };
    for (const auto &dump : dumps) {
        // The title and the method pointer are copied into the lambda because the array is local
        // and gone by the time the command runs. The title points to a string literal, which lasts
        // as long as the program.
        table.add(dump.command, [frontDocument, title = dump.title, list = dump.list] {
            CalendarDocument &document = *frontDocument();
            qCInfo(appLog, "%s's %s Objects:\n\n%s", qPrintable(DocumentLifecycle::displayName(document)), title,
                   qPrintable(descriptions((document.managedObjectContext()->*list)())));
        }, hasDocument);
    }
    table.add(QStringLiteral("debug_DumpObjectStats:"), [frontDocument] {
        const ManagedObjectContext &context = *frontDocument()->managedObjectContext();
        // The cast makes the argument match %lld also where the size type is narrower than 64
        // bits.
        qCInfo(appLog, "registeredObjects count: %lld", qint64(context.registeredObjects().size()));
        qCInfo(appLog, "updatedObjects count: %lld", qint64(context.updatedObjects().size()));
        qCInfo(appLog, "insertedObjects count: %lld", qint64(context.insertedObjects().size()));
        qCInfo(appLog, "deletedObjects count: %lld", qint64(context.deletedObjects().size()));
    }, hasDocument);
}
