#include "app/ApplicationPanels.h"

#include "app/AppDelegate.h"
#include "platform/commands/CommandTable.h"
#include "editing/window/CalendarWindow.h"
#include "elements/tokens/ScopedPanelServices.h"
#include "model/ModelConstants.h"
#include "panels/PanelRegistry.h"
#include "panels/RegistryPanelServices.h"
#include "platform/settings/UserSettings.h"
#include "platform/strings/LocalizedString.h"

#include <QEvent>

namespace {

// "Hide Inspectors" while shown, "Show Inspector" while hidden; the plural
// with more than one panel open.
CommandState toggleState(const PanelRegistry *registry)
{
    if (!registry)
        return {false, {}, {}};
    const bool shown = UserSettings::standard().boolForKey(OVShowInspector);
    const bool several = registry->visiblePanelCount() > 1;
    const char *key = shown ? (several ? "HideInspectors" : "HideInspector")
                            : (several ? "ShowInspectors" : "ShowInspector");
    return {true, ovString(QLatin1String(key)), {}};
}

} // namespace

ApplicationPanels::ApplicationPanels(AppDelegate &delegate)
{
    delegate.hooks().startupInspectors = [this] { startup(); };
    delegate.hooks().saveInspectorStates = [this] { shutdown(); };
    connect(&delegate.documentController(), &CalendarDocumentController::windowOpened, this,
            &ApplicationPanels::watchWindow);
    CommandTable &commands = delegate.applicationCommands();
    commands.addValidated(QStringLiteral("toggleInspector:"), [this] { m_registry->togglePanels(); },
                          [this] { return toggleState(m_registry.get()); });
    commands.add(QStringLiteral("newInspector:"), [this] { m_registry->makeNewPanelAndShow(true); },
                 [this] { return m_registry != nullptr; });
}

ApplicationPanels::~ApplicationPanels()
{
    shutdown();
}

void ApplicationPanels::startup()
{
    m_registry = std::make_unique<PanelRegistry>();
    m_services = std::make_unique<RegistryPanelServices>(*m_registry);
    m_installed = std::make_unique<ScopedPanelServices>(*m_services);
    m_registry->startupPanels();
}

void ApplicationPanels::shutdown()
{
    // The services go before the registry they ask; the registry stores
    // every panel's state as it goes.
    m_installed.reset();
    m_services.reset();
    m_registry.reset();
}

void ApplicationPanels::watchWindow(CalendarWindow *window)
{
    window->installEventFilter(this);
    connect(window, &CalendarWindow::closed, this, [this, window] { windowClosed(window); });
}

bool ApplicationPanels::eventFilter(QObject *watched, QEvent *event)
{
    // Only document windows are watched. A panel brought forward leaves the
    // document as it was: the panels keep serving the window behind them.
    if (event->type() == QEvent::WindowActivate && m_registry) {
        auto *window = static_cast<CalendarWindow *>(watched);
        m_registry->setActiveDocument(&window->document(), window);
    }
    return false;
}

void ApplicationPanels::windowClosed(CalendarWindow *window)
{
    // The window is closed and its document goes with it at the next turn.
    window->removeEventFilter(this);
    if (m_registry)
        m_registry->documentWillClose(window->document());
}
