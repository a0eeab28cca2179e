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

} // namespace

void ApplicationCommands::setUp(CalendarDocumentController &controller, std::function<void()> terminate)
{
    RecentDocuments &recent = controller.recentDocuments();
    m_table.add(QStringLiteral("newDocument:"), [&controller] { controller.newDocument(); });
    m_table.add(QStringLiteral("alternateNewDocument:"), [&controller] { controller.alternateNewDocument(); });
    m_table.add(QStringLiteral("openDocument:"), [&controller] { controller.openDocument(); });
    m_table.add(QStringLiteral("clearRecentDocuments:"), [&recent] { recent.clear(); },
                [&recent] { return !recent.paths().isEmpty(); });
    m_table.add(QStringLiteral("terminate:"), std::move(terminate));
    m_table.add(QStringLiteral("performMiniaturize:"), [] { activeWindow()->showMinimized(); },
                [] { return activeWindow() != nullptr; });
    m_table.add(QStringLiteral("performZoom:"), [] {
        QWidget *window = activeWindow();
        window->isMaximized() ? window->showNormal() : window->showMaximized();
    }, [] { return activeWindow() != nullptr; });
    m_table.add(QStringLiteral("arrangeInFront:"), [&controller] {
        for (CalendarWindow *window : controller.windows())
            window->raise();
    }, [&controller] { return !controller.windows().isEmpty(); });
}
