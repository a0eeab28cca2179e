#pragma once

#include <QList>
#include <QObject>

#include <functional>
#include <memory>

class AppDelegate;
class CommandTable;
class CalendarDocumentController;
class CalendarWindow;
class PanelRegistry;
class PreferencesWindow;
class RegistryPanelServices;
class ScopedPanelServices;
class QWidget;

// The panels of an interactive run. Made at launch (the panels open at the
// last quit come back) and installed as the services the lower layers ask
// for the panels; told the document of each document window the user
// brings forward, and let go of a document before its window takes it
// away, serving then the document window left in front; their states stored and the panels gone at quit. The application's
// menus reach them through "toggleInspector:", "newInspector:",
// "moveKeyboardToInspector:" and the pane, help and switching commands, and the preferences window, made on
// first use, through "openPreferences:".
class ApplicationPanels : public QObject
{
    Q_OBJECT
public:
    // Takes the delegate's launch and quit steps for the panels and adds
    // the panel commands to its application commands. `floatingWindows`
    // answers the program's other floating windows once launching has made
    // them (the picture browser): they stand with the panels on the active
    // document's window.
    explicit ApplicationPanels(AppDelegate &delegate, std::function<QList<QWidget *>()> floatingWindows = {});
    ~ApplicationPanels() override;

    // Null before launching has finished and after the quit.
    PanelRegistry *registry() const { return m_registry.get(); }
    // Made on first use.
    PreferencesWindow &preferences();

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void startup();
    void shutdown();
    void watchWindow(CalendarWindow *window);
    void windowClosed(CalendarWindow *window);
    void addPanelCommands(CommandTable &commands);

    CalendarDocumentController &m_documents;
    std::unique_ptr<PanelRegistry> m_registry;
    std::unique_ptr<RegistryPanelServices> m_services;
    std::unique_ptr<ScopedPanelServices> m_installed;
    std::unique_ptr<PreferencesWindow> m_preferences;
    CommandTable &m_applicationCommands;
    std::function<QList<QWidget *>()> m_floatingWindows;
};
