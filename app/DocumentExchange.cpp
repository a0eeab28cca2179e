/*
 * Gives each document window its own set of import, export and publish controllers and routes the
 * application's commands to the set of the front window. The sets are made when the controller
 * announces a window and dropped when that window closes; a command looks its set up when it runs,
 * not when it is added. The event filter holds back the close of a window that is importing, and
 * closeAfterImport then cancels the import and waits. importEndedForClose finishes the wait,
 * either by closing the window again or by running the one callback left by afterClosingWaits.
 */
#include "app/DocumentExchange.h"

#include "app/CalendarDocumentController.h"
#include "editing/window/CalendarWindow.h"
#include "exchange/export/ExportControllers.h"
#include "exchange/export/ExportViewServices.h"
#include "exchange/import/ImportControllers.h"
#include "exchange/legacy/ImageMover.h"
#include "exchange/legacy/ImportOV4Controller.h"
#include "exchange/publish/PublishController.h"
#include "platform/commands/CommandTable.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>

namespace {

// What the export hub asks of the page view, answered by the window.
class WindowExportView : public ExportViewServices
{
public:
    explicit WindowExportView(CalendarWindow &window)
        : m_window(window)
    {
    }
    // Read from the window at each call, not kept, so the answer is the document the window has at
    // that moment.
    CalendarDocument *document() const override { return &m_window.document(); }
    QWidget *window() const override { return &m_window; }

private:
    CalendarWindow &m_window;
};

} // namespace

// The order of the members matters: previousVersion is built from hub, exports from exportView and
// publishing from exports. Members are built from top to bottom and destroyed in reverse, so each
// finds the one it was given alive.
struct DocumentExchange::WindowExchange
{
    explicit WindowExchange(CalendarWindow &window)
        : hub(&window.document())
        , exportView(window)
    {
        hub.setSheetWindow(&window);
    }

    ImportControllers hub;
    ImportOV4Controller previousVersion{hub};
    WindowExportView exportView;
    ExportControllers exports{&exportView};
    PublishController publishing{exports};
};

DocumentExchange::DocumentExchange(CalendarDocumentController &controller, CommandTable &commands)
    : m_controller(controller)
{
    // Only windows announced after this line get a set, so this object has to exist before the
    // first document window is opened.
    connect(&controller, &CalendarDocumentController::windowOpened, this, &DocumentExchange::addWindow);
    // These helpers wrap a controller's method into a command. The front window is looked up on
    // each run, and without one the command does nothing.
    const auto previousVersion = [this](void (*command)(ImportOV4Controller &)) {
        return [this, command] {
            if (WindowExchange *imports = frontWindowExchange())
                command(imports->previousVersion);
        };
    };
    // Also false without a front document window. The lookup points the hub at the front document
    // even when a menu merely asks whether the command is available.
    const auto canImport = [this] {
        const WindowExchange *imports = frontWindowExchange();
        return imports && !imports->hub.importing();
    };
    const auto hubCommand = [this](void (ImportControllers::*command)()) {
        return [this, command] {
            if (WindowExchange *imports = frontWindowExchange())
                (imports->hub.*command)();
        };
    };
    commands.add(QStringLiteral("importEventsFromFile:"), hubCommand(&ImportControllers::importEventsFromFile), canImport);
    commands.add(QStringLiteral("importFromiCal:"), hubCommand(&ImportControllers::importCalendarFiles), canImport);
    commands.add(QStringLiteral("importBDaysFromAddrBook:"), hubCommand(&ImportControllers::importBirthdaysFromFiles),
                 canImport);
    commands.add(QStringLiteral("importFromCalendarServer:"), hubCommand(&ImportControllers::importFromCalendarServer),
                 canImport);
    commands.add(QStringLiteral("importBirthdaysFromServer:"), hubCommand(&ImportControllers::importBirthdaysFromServer),
                 canImport);
    commands.add(QStringLiteral("importHolidays:"), hubCommand(&ImportControllers::importHolidays), canImport);
    const auto exportCommand = [this](void (ExportControllers::*command)()) {
        return [this, command] {
            if (WindowExchange *window = frontWindowExchange())
                (window->exports.*command)();
        };
    };
    // Exports need just a front window, so unlike the imports they stay available while the hub is
    // importing.
    const auto hasFrontDocument = [this] { return frontWindowExchange() != nullptr; };
    commands.add(QStringLiteral("exportEventsToFile:"), exportCommand(&ExportControllers::exportEventsToFile),
                 hasFrontDocument);
    commands.add(QStringLiteral("exportToHtml:"), exportCommand(&ExportControllers::exportToWebFolder), hasFrontDocument);
    commands.add(QStringLiteral("publishToWeb:"), exportCommand(&ExportControllers::exportAndPublishToWeb),
                 hasFrontDocument);
    commands.add(QStringLiteral("importFromOrvane45:"),
                 previousVersion([](ImportOV4Controller &importer) { importer.importFromOrvane45(); }), canImport);
    commands.add(QStringLiteral("importFromOrvane4EventTextFile:"),
                 previousVersion([](ImportOV4Controller &importer) { importer.importFromOrvane4EventTextFile(); }),
                 canImport);
    commands.add(QStringLiteral("importImagesFromClassicResourceFile:"),
                 previousVersion([](ImportOV4Controller &importer) { importer.importImagesFromClassicResourceFile(); }),
                 canImport);
    // Needs no document window, so it is added without a condition.
    commands.add(QStringLiteral("copyImages:"), [] { ImageMover::sharedImageMover().show(); });
}

DocumentExchange::~DocumentExchange() = default;

void DocumentExchange::addWindow(CalendarWindow *window)
{
    m_windows.emplace(window, std::make_unique<WindowExchange>(*window));
    // The window is closed; its document goes at the next turn.
    connect(window, &CalendarWindow::closed, this, [this, window] { m_windows.erase(window); });
    window->installEventFilter(this);
}

bool DocumentExchange::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Close) {
        // Once the filter is on the application, objects of every kind pass through here. For one
        // that is no CalendarWindow the cast gives null, which matches no entry.
        const auto found = m_windows.find(qobject_cast<CalendarWindow *>(watched));
        if (found != m_windows.end() && found->second->hub.importing()) {
            // Ignoring the event makes the caller's close() answer false, which stops
            // closeAllDocuments. Returning true keeps the event from reaching the window at all.
            event->ignore();
            closeAfterImport(*static_cast<CalendarWindow *>(watched), found->second->hub);
            return true;
        }
    }
    // A question the import asks on a closing window after the close is
    // answered as the ones before: with Cancel.
    if (event->type() == QEvent::Show && !m_closingWindows.empty()) {
        // The dialog is matched through the top-level window of its parent, so one opened from a
        // widget deep inside the closing window counts too.
        auto *dialog = qobject_cast<QDialog *>(watched);
        if (dialog && dialog->parentWidget() && m_closingWindows.count(dialog->parentWidget()->window()) > 0)
            QTimer::singleShot(0, dialog, &QDialog::reject);
    }
    return QObject::eventFilter(watched, event);
}

void DocumentExchange::closeAfterImport(CalendarWindow &window, ImportControllers &hub)
{
    // A second close asked for during the wait ends here, so the import is cancelled once and a
    // single callback is left with the hub.
    if (!m_closingWindows.insert(&window).second)
        return;
    // The application-wide filter goes in with the first waiting window and comes out with the
    // last. With two waiting, the second adds nothing, and the filter stays until both imports
    // have ended.
    if (m_closingWindows.size() == 1)
        qApp->installEventFilter(this);
    hub.importCancel();
    // These dialogs were open before the filter was in place, so their Show event has passed. The
    // zero timer rejects each from the event loop, and is dropped if the dialog is destroyed
    // first.
    for (QDialog *dialog : window.findChildren<QDialog *>())
        if (dialog->isVisible() && dialog->isModal())
            QTimer::singleShot(0, dialog, &QDialog::reject);
    // Asked again once the import's command has returned.
    hub.whenImportEnds([this, key = &window, closing = QPointer<CalendarWindow>(&window)] {
        // The guarded pointer turns null if the window is deleted meanwhile. The plain key may
        // then point at nothing, so it serves only to find the entry in the set and is never
        // followed.
        QTimer::singleShot(0, this, [this, key, closing] { importEndedForClose(key, closing); });
    });
}

void DocumentExchange::importEndedForClose(const QWidget *key, CalendarWindow *window)
{
    // The entry goes first, even when the window is gone, or closingWaits would stay true for
    // good.
    m_closingWindows.erase(key);
    if (m_closingWindows.empty())
        qApp->removeEventFilter(this);
    // With a callback set, no window is closed from here: if two are waiting, the first to end
    // just returns and the second runs the callback. It is moved out before the call, so it runs
    // once and may set a new one.
    if (m_afterClosingWaits) {
        if (m_closingWindows.empty())
            std::exchange(m_afterClosingWaits, {})();
        return;
    }
    if (window)
        window->close();
}

ImportControllers *DocumentExchange::frontHub()
{
    WindowExchange *imports = frontWindowExchange();
    return imports ? &imports->hub : nullptr;
}

DocumentExchange::WindowExchange *DocumentExchange::frontWindowExchange()
{
    CalendarWindow *front = m_controller.frontmostWindow();
    // Without a front window the key is null, which is never in the map, so the caller gets null.
    const auto found = m_windows.find(front);
    if (found == m_windows.end())
        return nullptr;
    found->second->hub.setImportTargetDocument(&front->document());
    return found->second.get();
}
