/*
 * Fills the application's command table with named actions and the conditions under which they may
 * run. AppDelegate hands the table to the document controller first and calls setUp() once that
 * controller exists, since the actions work on it.
 */
#include "app/ApplicationCommands.h"

#include "app/CalendarDocumentController.h"
#include "app/RecentDocuments.h"
#include "editing/window/CalendarWindow.h"

#include <QApplication>

namespace {

QWidget *activeWindow()
{
    return QApplication::activeWindow();
}

// A new or opened document would come up behind a running dialog it cannot
// reach. A sheet holds up only its own window.
bool noModalWindow()
{
    const QWidget *modal = QApplication::activeModalWidget();
    // With no modal widget, or one that blocks just its own window, the answer is true.
    return !modal || modal->windowModality() != Qt::ApplicationModal;
}

} // namespace

// The actions keep references to the controller and its recent documents, so both must be alive
// whenever a command runs or is validated.
void ApplicationCommands::setUp(CalendarDocumentController &controller, std::function<void()> terminate)
{
    RecentDocuments &recent = controller.recentDocuments();
    m_table.add(QStringLiteral("newDocument:"), [&controller] { controller.newDocument(); }, noModalWindow);
    m_table.add(QStringLiteral("alternateNewDocument:"), [&controller] { controller.alternateNewDocument(); },
                noModalWindow);
    m_table.add(QStringLiteral("openDocument:"), [&controller] { controller.openDocument(); }, noModalWindow);
    m_table.add(QStringLiteral("clearRecentDocuments:"), [&recent] { recent.clear(); },
                [&recent] { return noModalWindow() && !recent.paths().isEmpty(); });
    m_table.add(QStringLiteral("terminate:"), std::move(terminate));
    // The action uses the active window without a null test; the condition beside it supplies that
    // test.
    m_table.add(QStringLiteral("performMiniaturize:"), [] { activeWindow()->showMinimized(); },
                [] { return activeWindow() != nullptr; });
    m_table.add(QStringLiteral("performZoom:"), [] {
        QWidget *window = activeWindow();
        window->isMaximized() ? window->showNormal() : window->showMaximized();
    }, [] { return activeWindow() != nullptr; });
    // Windows are raised in list order, so the last one listed ends up in front.
    m_table.add(QStringLiteral("arrangeInFront:"), [&controller] {
        for (CalendarWindow *window : controller.windows())
            window->raise();
    }, [&controller] { return !controller.windows().isEmpty(); });
}
