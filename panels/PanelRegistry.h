#pragma once

#include "grids/EditedGridPart.h"
#include "panels/PanelPlacement.h"
#include "panels/PanelState.h"
#include "panels/PanelStates.h"
#include "panels/SheetFading.h"

#include <QList>
#include <QMargins>
#include <QObject>
#include <QPointer>

#include <memory>
#include <vector>

class CalendarDocument;
class Panel;
class QScreen;
class QWidget;
class UserSettings;

// The open panels and what concerns them all: the document they inspect
// (the active one), their saved states, opening those open at the last quit,
// the commands that show, hide and add panels, where a new one goes, and the
// switching that the rest of the program asks for when a selection changes.
// The program keeps one for the run; it installs itself as the source of
// the grid part the grids' styles edit (EditedGridPart).
class PanelRegistry : public QObject
{
    Q_OBJECT
public:
    // Over the program's standard settings, which the panels' bindings read.
    PanelRegistry();
    // Stores every open panel's state and which are open.
    ~PanelRegistry() override;

    PanelStates &states() { return m_states; }
    QList<Panel *> panels() const;
    int visiblePanelCount() const { return int(m_panels.size()); }
    Panel *panelNamed(const QString &name) const;

    // At launch: the panels open at the last quit, or "Inspector 1".
    void startupPanels();
    // "visibleInspectors" becomes the names of the open panels.
    void saveVisiblePanelStates();
    // Shows or hides all panels (making one when none is open).
    void togglePanels();
    // The menu command: a panel closed before comes back as it was, else a
    // new one, placed beside the front panel.
    Panel *makeNewPanelAndShow(bool show);
    Panel *makeNewPanelWithState(const PanelState &state, bool show);
    Panel *makeNewPanelShowingPaneTab(int pane, int tab);

    CalendarDocument *activeDocument() const { return m_activeDocument; }
    // The document whose window is active, and that window (null for none),
    // on which the panels and the other floating windows stand.
    void setActiveDocument(CalendarDocument *document, QWidget *window = nullptr);
    // A floating window that stands with the panels on the active document's
    // window and fades with them over its sheets (the picture browser).
    void addFloatingWindow(QWidget *window);
    // Before a document goes: no panel keeps it, hidden ones included.
    void documentWillClose(const CalendarDocument &document);

    // The most recently brought front visible panel; null when none shows.
    Panel *frontPanel() const;
    // The last open panel on the pane and tab (any tab for
    // CurrentInspectorTab); else the last one on the pane.
    Panel *panelOnPaneTab(int pane, int tab) const;
    // A switch asked for by the program: only with "autoSwitchInspector" on
    // unless forced; aimed at a panel on that pane already (unless
    // `targetExisting` is off), else at the front panel; forced with no
    // panel showing, one is made. Answers the panel switched.
    Panel *goToPaneTab(int pane, int tab, bool force = false, bool targetExisting = true);
    void goToPreviousPane();
    void goToNextPane();
    void goToPreviousTab();
    void goToNextTab();
    bool canGoToNextOrPrevious() const { return frontPanel() != nullptr; }

    bool willAutoSwitch() const;
    void toggleAutoSwitch();
    bool showingHelp() const;
    void toggleHelp();

    // Commits the fields being edited in every panel (before a save, an
    // export or a change of page).
    void endTextEditing();
    // Brings the active document's window to the front with the keyboard
    // focus (before a font panel opens for a pane).
    void makeActiveDocumentFocused();
    // The keyboard's way into the panels and back (a key of the Window
    // menu; Escape in a panel also goes back): from a document window into
    // the front panel, shown first when none shows; from a panel back to
    // the active document's window.
    void moveKeyboardIntoOrOutOfPanels();
    // A panel's window is the active one.
    bool hasKeyboard() const;
    // The grid part of the front panel; with none, the one saved for
    // "Inspector 1".
    int editedGridElement() const;

    // Puts a place for a new panel into `state`; answers the screen beside
    // the front panel, or null with none.
    QScreen *setNewPanelLocation(PanelState &state);

    // The fading of panels over the active document's sheets.
    SheetFading &sheetFading() { return m_sheetFading; }

private:
    // `keptOn`: the screen whose visible area the new panel's frame must lie
    // on, or null to leave it where its state says.
    Panel *addPanel(const PanelState &state, const QScreen *keptOn = nullptr);
    QMargins frontPanelFrameMargins() const;
    void closedPanel(Panel *panel);
    void showPanelsSetting(bool shown);
    QString freePanelName(int fromNumber) const;
    QList<QWidget *> fadingCandidates() const;

    UserSettings &m_settings;
    PanelStates m_states;
    PanelPlacement m_placement;
    std::vector<std::unique_ptr<Panel>> m_panels;
    // The window clears it before its document goes.
    CalendarDocument *m_activeDocument = nullptr;
    QPointer<QWidget> m_activeWindow;
    QList<QPointer<QWidget>> m_floatingWindows;
    bool m_startingPanels = false;
    EditedGridPart::Source m_previousGridPartSource;
    SheetFading m_sheetFading;
};
