#include "app/ApplicationPanels.h"

#include "app/AppDelegate.h"
#include "app/CalendarDocumentController.h"
#include "platform/commands/CommandTable.h"
#include "editing/window/CalendarWindow.h"
#include "elements/tokens/ScopedPanelServices.h"
#include "model/ModelConstants.h"
#include "panels/PanelPanes.h"
#include "panels/PanelRegistry.h"
#include "panels/RegistryPanelServices.h"
#include "panels/preferences/PreferencesUpdatePane.h"
#include "panels/preferences/PreferencesWindow.h"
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

// A title for each state of a setting that the command turns over.
CommandState toggledTitle(bool available, const QString &setting, const char *whileOff, const char *whileOn)
{
    if (!available)
        return {false, {}, {}};
    return {true, ovString(QLatin1String(UserSettings::standard().boolForKey(setting) ? whileOn : whileOff)), {}};
}

} // namespace

ApplicationPanels::ApplicationPanels(AppDelegate &delegate, std::function<QList<QWidget *>()> floatingWindows)
    : m_documents(delegate.documentController())
    , m_applicationCommands(delegate.applicationCommands())
    , m_floatingWindows(std::move(floatingWindows))
{
    delegate.hooks().startupInspectors = [this] { startup(); };
    delegate.hooks().saveInspectorStates = [this] { shutdown(); };
    connect(&delegate.documentController(), &CalendarDocumentController::windowOpened, this,
            &ApplicationPanels::watchWindow);
    addPanelCommands(delegate.applicationCommands());
}

void ApplicationPanels::addPanelCommands(CommandTable &commands)
{
    const auto running = [this] { return m_registry != nullptr; };
    const auto canStep = [this] { return m_registry && m_registry->canGoToNextOrPrevious(); };
    commands.addValidated(QStringLiteral("toggleInspector:"), [this] { m_registry->togglePanels(); },
                          [this] { return toggleState(m_registry.get()); });
    commands.add(QStringLiteral("newInspector:"), [this] { m_registry->makeNewPanelAndShow(true); }, running);
    commands.add(QStringLiteral("moveKeyboardToInspector:"), [this] { m_registry->moveKeyboardIntoOrOutOfPanels(); },
                 running);
    // One command per pane: the number after the colon is the pane.
    for (int pane = 0; pane < PanelPaneCount; ++pane) {
        commands.add(
            QStringLiteral("switchToInspectorPane:%1").arg(pane),
            [this, pane] { m_registry->goToPaneTab(pane, CurrentInspectorTab, true, false); }, running);
    }
    commands.add(QStringLiteral("switchToPreviousInspectorPane:"), [this] { m_registry->goToPreviousPane(); }, canStep);
    commands.add(QStringLiteral("switchToNextInspectorPane:"), [this] { m_registry->goToNextPane(); }, canStep);
    commands.add(QStringLiteral("switchToPreviousInspectorTab:"), [this] { m_registry->goToPreviousTab(); }, canStep);
    commands.add(QStringLiteral("switchToNextInspectorTab:"), [this] { m_registry->goToNextTab(); }, canStep);
    commands.addValidated(QStringLiteral("toggleInspectorAutoSwitch:"), [this] { m_registry->toggleAutoSwitch(); },
                          [this] { return CommandState{m_registry != nullptr, {}, m_registry && m_registry->willAutoSwitch()}; });
    commands.addValidated(QStringLiteral("toggleInspectorHelp:"), [this] { m_registry->toggleHelp(); }, [this] {
        return toggledTitle(m_registry != nullptr, OVShowInspectorHelp, "ShowInspectorHelp", "HideInspectorHelp");
    });
    commands.addValidated(
        QStringLiteral("toggleInspectorPaneButtonIcons:"),
        [] {
            UserSettings &settings = UserSettings::standard();
            settings.setBool(!settings.boolForKey(OVShowInspectorTitles), OVShowInspectorTitles);
        },
        [] { return toggledTitle(true, OVShowInspectorTitles, "ShowTextOnPaneButtons", "ShowIconsOnPaneButtons"); });
    commands.add(QStringLiteral("openPreferences:"), [this] { preferences().openPreferences(); });
}

PreferencesWindow &ApplicationPanels::preferences()
{
    if (!m_preferences) {
        m_preferences = std::make_unique<PreferencesWindow>();
        // The button is the Help menu's "Check for Updates" in another place.
        const QString checkForUpdates = QStringLiteral("checkForUpdates:");
        connect(m_preferences.get(), &PreferencesWindow::checkForUpdateNow, this,
                [this, checkForUpdates] { m_applicationCommands.perform(checkForUpdates); });
        m_preferences->updatePane()->setCanCheckNow(
            [this, checkForUpdates] { return m_applicationCommands.validate(checkForUpdates).enabled; });
    }
    return *m_preferences;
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
    if (m_floatingWindows)
        for (QWidget *floating : m_floatingWindows())
            if (floating)
                m_registry->addFloatingWindow(floating);
    m_registry->startupPanels();
}

void ApplicationPanels::shutdown()
{
    if (m_preferences)
        m_preferences->saveWindowLocation();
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
    if (!m_registry)
        return;
    m_registry->documentWillClose(window->document());
    // The window system may give the keyboard to a window that is no
    // document's (the About window): the panels serve the document window
    // left in front rather than none.
    if (!m_registry->activeDocument())
        if (CalendarWindow *front = m_documents.frontmostWindow(); front && front != window)
            m_registry->setActiveDocument(&front->document(), front);
}
