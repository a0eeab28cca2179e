/*
 * Owns the open panels and passes the active document and its window on to them. Whichever route
 * asks for a panel, addPanel constructs, connects and lists it, and closedPanel takes it out
 * again. Whether panels show is the user setting OVShowInspector, which is written through
 * showPanelsSetting; bringing a panel to the front is a separate step. Navigation, the placement
 * of new panels and the edited grid part go by the front panel, the visible one with the highest
 * stamp.
 */
#include "panels/PanelRegistry.h"

#include "document/CalendarDocument.h"
#include "elements/tokens/PanelServices.h"
#include "model/ModelConstants.h"
#include "panels/Panel.h"
#include "panels/PanelConstants.h"
#include "panels/PanelWindow.h"
#include "platform/settings/UserSettings.h"
#include "widgets/fontcolor/FontAndColorPanels.h"
#include "widgets/placement/FloatingWindowStacking.h"
#include "widgets/placement/ScreenLookup.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScopedValueRollback>
#include <QScreen>

#include <algorithm>

PanelRegistry::PanelRegistry()
    : m_settings(UserSettings::standard())
    , m_states(m_settings)
    , m_sheetFading([this] { return fadingCandidates(); })
{
    // The earlier source is kept for the destructor to put back, since this one captures the
    // registry and must not outlive it.
    m_previousGridPartSource = EditedGridPart::setSource([this] { return editedGridElement(); });
}

PanelRegistry::~PanelRegistry()
{
    for (const auto &panel : m_panels)
        panel->storeState();
    saveVisiblePanelStates();
    EditedGridPart::setSource(m_previousGridPartSource);
}

// The open panels, the other floating windows, then the colour and font
// panels and the dialogs the panels' controls share, those made so far.
QList<QWidget *> PanelRegistry::fadingCandidates() const
{
    QList<QWidget *> windows;
    for (const auto &panel : m_panels)
        windows.append(panel->window());
    for (const QPointer<QWidget> &floating : m_floatingWindows)
        windows.append(floating);
    windows.append(FontAndColorPanels::shared().sharedDialogs());
    return windows;
}

QList<Panel *> PanelRegistry::panels() const
{
    QList<Panel *> panels;
    for (const auto &panel : m_panels)
        panels.append(panel.get());
    return panels;
}

Panel *PanelRegistry::panelNamed(const QString &name) const
{
    for (const auto &panel : m_panels) {
        if (panel->name() == name)
            return panel.get();
    }
    return nullptr;
}

void PanelRegistry::startupPanels()
{
    // While this is set, the methods that make panels neither turn the show setting on nor bring
    // the panel to the front, so panels hidden at the last run stay hidden.
    const QScopedValueRollback<bool> starting(m_startingPanels, true);
    for (const QString &name : m_states.visiblePanelNames()) {
        std::optional<PanelState> state = m_states.stateForName(name);
        if (!state) {
            state = PanelState::newDefault(name);
            setNewPanelLocation(*state);
            m_states.setState(*state);
        }
        Panel *panel = makeNewPanelWithState(*state, false);
        panel->storeState();
        if (m_settings.boolForKey(OVShowInspector))
            panel->orderFront();
    }
}

void PanelRegistry::saveVisiblePanelStates()
{
    QStringList names;
    for (const auto &panel : m_panels)
        names.append(panel->name());
    m_states.setVisiblePanelNames(names);
}

void PanelRegistry::togglePanels()
{
    // Read once, before anything changes: makeNewPanelAndShow turns the setting on itself, and a
    // later reading would turn showing into hiding.
    const bool shown = m_settings.boolForKey(OVShowInspector);
    if (!shown && m_panels.empty())
        makeNewPanelAndShow(true);
    showPanelsSetting(!shown);
    // Hiding leaves the panels without a document. Showing gives them the one active now, which
    // setActiveDocument does not pass on while the setting is off.
    for (const auto &panel : m_panels)
        panel->setActiveDocument(shown ? nullptr : m_activeDocument);
}

Panel *PanelRegistry::addPanel(const PanelState &state, const QScreen *keptOn)
{
    // A name belongs to one open panel at most. Asking for an open one returns it as it is, and
    // the given state is not applied.
    if (Panel *open = panelNamed(state.name))
        return open;
    PanelState placed = state;
    if (!placed.windowLocation)
        setNewPanelLocation(placed);
    auto panel = std::make_unique<Panel>(placed, m_activeDocument, m_states);
    // Before the window system has the window: until then its position is
    // where the window manager puts the frame.
    if (keptOn)
        panel->moveFrameFullyOnScreen(*keptOn, frontPanelFrameMargins());
    panel->setDocumentWindow(m_activeWindow);
    connect(panel.get(), &Panel::closed, this, &PanelRegistry::closedPanel);
    connect(panel.get(), &Panel::keyboardReturnAsked, this, &PanelRegistry::makeActiveDocumentFocused);
    m_panels.push_back(std::move(panel));
    // Must follow the push_back, as the names saved are read from m_panels.
    saveVisiblePanelStates();
    return m_panels.back().get();
}

Panel *PanelRegistry::makeNewPanelWithState(const PanelState &state, bool show)
{
    Panel *panel = addPanel(state);
    if (!m_startingPanels && show) {
        showPanelsSetting(true);
        panel->orderFront();
    }
    return panel;
}

Panel *PanelRegistry::makeNewPanelShowingPaneTab(int pane, int tab)
{
    PanelState state = PanelState::newDefault(freePanelName(visiblePanelCount() + 1));
    state.editedGridElement = 0;
    // A state saved under this name supplies the rest, its location included; only the pane and
    // tab are then overridden.
    if (const std::optional<PanelState> saved = m_states.stateForName(state.name))
        state = *saved;
    else
        setNewPanelLocation(state);
    state.pane = pane;
    state.tab = tab;
    return makeNewPanelWithState(state, true);
}

Panel *PanelRegistry::makeNewPanelAndShow(bool show)
{
    std::optional<PanelState> state = m_states.firstStateForNotVisiblePanel();
    // A saved state whose panel is already open is of no use here, because addPanel would return
    // that panel instead of making another.
    if (state && panelNamed(state->name))
        state.reset();
    QScreen *screen = nullptr;
    const bool isNew = !state;
    if (isNew) {
        const QString last = m_states.lastPanelName();
        // The name of the panel closed last is taken up again unless an open panel has it;
        // otherwise the lowest free number is used.
        state = PanelState::newDefault(!last.isEmpty() && !panelNamed(last) ? last : freePanelName(1));
        screen = setNewPanelLocation(*state);
        m_states.setState(*state);
    }
    // No screen comes back when there was no front panel to place by, so the primary screen
    // serves. Only a new panel is moved to fit a screen; one with a saved state goes where that
    // state says.
    if (isNew && !screen)
        screen = QGuiApplication::primaryScreen();
    Panel *panel = addPanel(*state, isNew ? screen : nullptr);
    if (!m_startingPanels && show) {
        showPanelsSetting(true);
        panel->orderFront();
    }
    panel->storeState();
    return panel;
}

QString PanelRegistry::freePanelName(int fromNumber) const
{
    int number = fromNumber;
    // With numbers 1 and 2 open, a start from 1 gives 3. Only open panels are looked at, so the
    // name found may still have a saved state.
    while (panelNamed(panelNameWithNumber(number)))
        ++number;
    return panelNameWithNumber(number);
}

QScreen *PanelRegistry::setNewPanelLocation(PanelState &state)
{
    if (const Panel *front = frontPanel()) {
        const QPointF frontTopLeft(front->window()->pos());
        state.windowLocation = m_placement.nextToFrontPanel(frontTopLeft);
        // This is the screen of the front panel's corner, not of the new one, so a cascade that
        // has run over the edge is brought back beside the front panel. Each call also advances
        // the cascade.
        return screenWithPoint(frontTopLeft);
    }
    if (const QScreen *main = QGuiApplication::primaryScreen())
        state.windowLocation = PanelPlacement::onScreen(QRectF(main->availableGeometry()));
    return nullptr;
}

// A new panel gets a frame like the front one's, the same kind of window.
QMargins PanelRegistry::frontPanelFrameMargins() const
{
    const Panel *front = frontPanel();
    if (!front)
        return {};
    // frameGeometry includes the window manager's frame and geometry does not, so the differences
    // are the four borders: a frame top at 100 and contents at 130 give a top margin of 30.
    const QRect frame = front->window()->frameGeometry();
    const QRect contents = front->window()->geometry();
    return {contents.left() - frame.left(), contents.top() - frame.top(), frame.right() - contents.right(),
            frame.bottom() - contents.bottom()};
}

// The panel goes once the event that closed it is over.
void PanelRegistry::closedPanel(Panel *panel)
{
    const auto found = std::find_if(m_panels.begin(), m_panels.end(),
                                    [panel](const std::unique_ptr<Panel> &open) { return open.get() == panel; });
    if (found == m_panels.end())
        return;
    // Released before the erase, which would otherwise delete the panel while its own signal is
    // still being delivered. It also keeps `panel` valid for the name read at the end.
    found->release()->deleteLater();
    m_panels.erase(found);
    saveVisiblePanelStates();
    // With the setting off again, the next togglePanels shows panels and makes one, instead of
    // hiding none.
    if (m_panels.empty())
        showPanelsSetting(false);
    m_states.setLastPanelName(panel->name());
}

void PanelRegistry::setActiveDocument(CalendarDocument *document, QWidget *window)
{
    m_activeDocument = document;
    m_activeWindow = window;
    for (const auto &panel : m_panels) {
        // Hidden panels keep their document until they show again.
        if (m_settings.boolForKey(OVShowInspector))
            panel->setActiveDocument(document);
        // Unlike the document, the window is passed on to hidden panels too.
        panel->setDocumentWindow(window);
    }
    // A QPointer turns null when its window is destroyed, and its entry stays in the list, hence
    // the check.
    for (const QPointer<QWidget> &floating : std::as_const(m_floatingWindows))
        if (floating)
            standOnWindow(*floating, window);
    FontAndColorPanels::shared().setDocumentWindow(window);
    m_sheetFading.setDocumentWindow(window);
}

void PanelRegistry::addFloatingWindow(QWidget *window)
{
    m_floatingWindows.append(window);
    standOnWindow(*window, m_activeWindow);
}

void PanelRegistry::documentWillClose(const CalendarDocument &document)
{
    // Hidden panels keep the document they had until they show again, so
    // they too must let go of one that goes away.
    for (const auto &panel : m_panels)
        if (panel->activeDocument() == &document)
            panel->setActiveDocument(nullptr);
    // addPanel hands m_activeDocument to new panels, so it must not go on pointing to the closing
    // document.
    if (m_activeDocument == &document)
        setActiveDocument(nullptr);
}

Panel *PanelRegistry::frontPanel() const
{
    Panel *front = nullptr;
    for (const auto &panel : m_panels) {
        if (panel->isVisible() && (!front || panel->frontStamp() > front->frontStamp()))
            front = panel.get();
    }
    return front;
}

// Prefers a panel on both the pane and the tab, then one on the pane alone. The loop does not stop
// at a match, so the last in the list wins: with panels on (2, 0) and (2, 1), a request for (2, 3)
// gives the second. Hidden panels count too.
Panel *PanelRegistry::panelOnPaneTab(int pane, int tab) const
{
    Panel *onPaneAndTab = nullptr;
    Panel *onPane = nullptr;
    for (const auto &panel : m_panels) {
        if (panel->pane() != pane)
            continue;
        onPane = panel.get();
        if (tab == CurrentInspectorTab || panel->tab() == tab)
            onPaneAndTab = panel.get();
    }
    return onPaneAndTab ? onPaneAndTab : onPane;
}

Panel *PanelRegistry::goToPaneTab(int pane, int tab, bool force, bool targetExisting)
{
    // Unforced switches happen only while automatic switching is on. They also never make a panel:
    // with none found below, the result is null.
    if (!willAutoSwitch() && !force)
        return nullptr;
    Panel *panel = targetExisting ? panelOnPaneTab(pane, tab) : nullptr;
    if (!panel)
        panel = frontPanel();
    if (panel) {
        panel->goToPaneTab(pane, tab);
    } else if (force) {
        const std::optional<PanelState> saved = m_states.stateWithPaneAndTab(pane, tab);
        // Reached with no visible panel, yet hidden ones may be open. If the saved state belongs
        // to one of them, a panel under a free name is made instead.
        if (saved && !panelNamed(saved->name)) {
            panel = makeNewPanelWithState(*saved, true);
            panel->goToPaneTab(pane, tab);
        } else {
            panel = makeNewPanelShowingPaneTab(pane, tab);
        }
        showPanelsSetting(true);
    }
    // With the setting off, a hidden panel found above has switched its tab but stays hidden.
    if (panel && m_settings.boolForKey(OVShowInspector))
        panel->orderFront();
    return panel;
}

void PanelRegistry::goToPreviousPane()
{
    if (Panel *front = frontPanel())
        front->goToPreviousPane();
}

void PanelRegistry::goToNextPane()
{
    if (Panel *front = frontPanel())
        front->goToNextPane();
}

void PanelRegistry::goToPreviousTab()
{
    if (Panel *front = frontPanel())
        front->goToPreviousTab();
}

void PanelRegistry::goToNextTab()
{
    if (Panel *front = frontPanel())
        front->goToNextTab();
}

bool PanelRegistry::willAutoSwitch() const
{
    return m_settings.boolForKey(OVAutoSwitchInspector);
}

void PanelRegistry::toggleAutoSwitch()
{
    m_settings.setBool(!willAutoSwitch(), OVAutoSwitchInspector);
}

bool PanelRegistry::showingHelp() const
{
    return m_settings.boolForKey(OVShowInspectorHelp);
}

void PanelRegistry::toggleHelp()
{
    m_settings.setBool(!showingHelp(), OVShowInspectorHelp);
}

void PanelRegistry::endTextEditing()
{
    for (const auto &panel : m_panels)
        panel->endTextEditing();
}

void PanelRegistry::makeActiveDocumentFocused()
{
    if (!m_activeWindow)
        return;
    m_activeWindow->raise();
    m_activeWindow->activateWindow();
}

bool PanelRegistry::hasKeyboard() const
{
    // Only a panel's own window counts; while a dialog or another floating window is active the
    // answer is false.
    const QWidget *active = QApplication::activeWindow();
    return active && std::any_of(m_panels.cbegin(), m_panels.cend(), [active](const std::unique_ptr<Panel> &panel) {
               return static_cast<const QWidget *>(panel->window()) == active;
           });
}

void PanelRegistry::moveKeyboardIntoOrOutOfPanels()
{
    if (hasKeyboard()) {
        makeActiveDocumentFocused();
        return;
    }
    // Called only with the setting off, so the toggle shows the panels here, making one if none is
    // open.
    if (!m_settings.boolForKey(OVShowInspector))
        togglePanels();
    Panel *panel = frontPanel();
    // The setting can be on while no panel is visible, so one is made to take the keyboard.
    if (!panel)
        panel = makeNewPanelAndShow(true);
    if (panel)
        panel->takeKeyboard();
}

int PanelRegistry::editedGridElement() const
{
    if (const Panel *front = frontPanel())
        return front->editedGridElement();
    // With no visible panel the part saved for the first panel answers, and without such a state
    // the default.
    const std::optional<PanelState> first = m_states.stateForName(Inspector1Name);
    return first ? first->editedGridElement : PanelState::DefaultEditedGridElement;
}

void PanelRegistry::showPanelsSetting(bool shown)
{
    m_settings.setBool(shown, OVShowInspector);
}
