/*
 * Keeps one set of importers for each open document window and routes the application's import
 * commands to the set of the frontmost one. addWindow makes a set when the controller reports a
 * window and drops it when that window closes. The commands hold no window: each looks up the
 * front set through frontImports when it runs, so one registration also serves windows opened
 * later. canImport uses the same lookup to decide whether a command is on.
 */
#include "app/DocumentImports.h"

#include "app/CalendarDocumentController.h"
#include "editing/window/CalendarWindow.h"
#include "exchange/import/ImportControllers.h"
#include "exchange/legacy/ImageMover.h"
#include "exchange/legacy/ImportOV4Controller.h"
#include "platform/commands/CommandTable.h"

struct DocumentImports::WindowImports
{
    explicit WindowImports(CalendarWindow &window)
        : hub(&window.document())
    {
        hub.setSheetWindow(&window);
    }

    ImportControllers hub;
    // Built from hub, so it must stay declared after it: members are made in order of declaration
    // and destroyed in reverse.
    ImportOV4Controller previousVersion{hub};
};

DocumentImports::DocumentImports(CalendarDocumentController &controller, CommandTable &commands)
    : m_controller(controller)
{
    connect(&controller, &CalendarDocumentController::windowOpened, this, &DocumentImports::addWindow);
    const auto previousVersion = [this](void (*command)(ImportOV4Controller &)) {
        return [this, command] {
            if (WindowImports *imports = frontImports())
                command(imports->previousVersion);
        };
    };
    // Without a document window the lookup gives null, so the import commands are off then too.
    const auto canImport = [this] {
        const WindowImports *imports = frontImports();
        return imports && !imports->hub.importing();
    };
    const auto hubCommand = [this](void (ImportControllers::*command)()) {
        return [this, command] {
            if (WindowImports *imports = frontImports())
                (imports->hub.*command)();
        };
    };
    commands.add(QStringLiteral("importEventsFromFile:"), hubCommand(&ImportControllers::importEventsFromFile), canImport);
    commands.add(QStringLiteral("importFromiCal:"), hubCommand(&ImportControllers::importCalendarFiles), canImport);
    commands.add(QStringLiteral("importBDaysFromAddrBook:"), hubCommand(&ImportControllers::importBirthdaysFromFiles),
                 canImport);
    commands.add(QStringLiteral("importFromOrvane45:"),
                 previousVersion([](ImportOV4Controller &importer) { importer.importFromOrvane45(); }), canImport);
    commands.add(QStringLiteral("importFromOrvane4EventTextFile:"),
                 previousVersion([](ImportOV4Controller &importer) { importer.importFromOrvane4EventTextFile(); }),
                 canImport);
    commands.add(QStringLiteral("importImagesFromClassicResourceFile:"),
                 previousVersion([](ImportOV4Controller &importer) { importer.importImagesFromClassicResourceFile(); }),
                 canImport);
    commands.add(QStringLiteral("copyImages:"), [] { ImageMover::sharedImageMover().show(); });
}

// Defined here, where WindowImports is complete, because the map's unique_ptr must be able to
// delete it.
DocumentImports::~DocumentImports() = default;

void DocumentImports::addWindow(CalendarWindow *window)
{
    m_windows.emplace(window, std::make_unique<WindowImports>(*window));
    // The window is closed; its document goes at the next turn.
    connect(window, &CalendarWindow::closed, this, [this, window] { m_windows.erase(window); });
}

ImportControllers *DocumentImports::frontHub()
{
    WindowImports *imports = frontImports();
    return imports ? &imports->hub : nullptr;
}

DocumentImports::WindowImports *DocumentImports::frontImports()
{
    CalendarWindow *front = m_controller.frontmostWindow();
    // A null front is never a key, since addWindow dereferences the window it stores, so the early
    // return also keeps front->document() from being called on null.
    const auto found = m_windows.find(front);
    if (found == m_windows.end())
        return nullptr;
    found->second->hub.setImportTargetDocument(&front->document());
    return found->second.get();
}
