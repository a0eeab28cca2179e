#pragma once

#include "panels/PanelActiveDocumentController.h"
#include "panels/PanelState.h"
#include "platform/bindings/BindingObservation.h"
#include "platform/notify/NotificationObserver.h"

#include <QMargins>
#include <QObject>

#include <array>
#include <memory>

class BoundValue;
class CalendarBackgroundTab;
class CalendarDocument;
class CalendarDurationTab;
class CalendarLayoutTab;
class CalendarNamesTab;
class ElementBackgroundTab;
class ElementDisplayTab;
class ElementLayoutPagesTab;
class ElementSizeTab;
class ElementTitleTab;
class EventTitleTab;
class DayBackgroundTab;
class DayDisplayTab;
class GridDisplayTab;
class GridPartTarget;
class GridStartDateTab;
class PanelHeaderButton;
class QScreen;
class PanelStates;
class PanelTabView;
class PanelWindow;
class QWidget;

// The object behind one floating panel: its window with the pane buttons
// and the five panes, the pane and tab it shows, the grid part its grid and
// day panes edit (the same in every open panel), and its active document,
// which its controls reach through activeDocumentController(). Every switch
// and every change of the grid part writes its saved state.
//
// Made, listed and closed by PanelRegistry.
class Panel : public QObject
{
    Q_OBJECT
public:
    static constexpr int Width = 300;
    // The least the panel gives its tab bar and tab, however little room
    // the screen has below the panel's top.
    static constexpr int LeastPaneViewHeight = 120;

    Panel(const PanelState &state, CalendarDocument *activeDocument, PanelStates &states);
    ~Panel() override;

    const QString &name() const { return m_name; }
    int pane() const { return m_pane; }
    int tab() const { return m_tab; }
    PanelState state() const;
    void storeState();

    CalendarDocument *activeDocument() const { return m_activeDocument.document(); }
    void setActiveDocument(CalendarDocument *document);
    PanelActiveDocumentController &activeDocumentController() { return m_activeDocument; }
    // The document's window, which the panel stays with.
    void setDocumentWindow(QWidget *window);

    int editedGridElement() const { return m_editedGridElement; }
    void setEditedGridElement(int part);

    // The switch: shows the pane and tab (normalizedPaneTab), sized to the
    // tab, and stores the state. A tab change the switch itself makes starts
    // no second switch.
    void goToPaneTab(int pane, int tab);
    void goToPreviousPane();
    void goToNextPane();
    void goToPreviousTab();
    void goToNextTab();

    // Shows the window in front; the most recently brought front (or
    // activated) visible panel is the front panel.
    void orderFront();
    quint64 frontStamp() const { return m_frontStamp; }
    bool isVisible() const;
    // Commits the field being edited in the panel, into the panel's active
    // document; also done before the panel serves another document.
    void endTextEditing();
    // Shows the window in front with the keyboard on the tabs of the pane
    // shown, where the arrow keys change the tab and Tab goes on through
    // the tab's fields.
    void takeKeyboard();

    PanelWindow *window() const { return m_window.get(); }
    // Moves the window the least so that its frame lies wholly on the
    // screen's visible area; `frameMargins` is the frame the window manager
    // gives such a window, which one not shown yet has not got.
    void moveFrameFullyOnScreen(const QScreen &screen, const QMargins &frameMargins);
    PanelTabView *tabView(int pane) const { return m_tabViews.at(size_t(pane)); }
    PanelHeaderButton *paneButton(int pane) const { return m_paneButtons.at(size_t(pane)); }
    CalendarDurationTab *calendarDurationTab() const { return m_calendarDurationTab; }
    CalendarLayoutTab *calendarLayoutTab() const { return m_calendarLayoutTab; }
    CalendarBackgroundTab *calendarBackgroundTab() const { return m_calendarBackgroundTab; }
    CalendarNamesTab *calendarNamesTab() const { return m_calendarNamesTab; }
    ElementTitleTab *elementTitleTab() const { return m_elementTitleTab; }
    ElementSizeTab *elementSizeTab() const { return m_elementSizeTab; }
    ElementDisplayTab *elementDisplayTab() const { return m_elementDisplayTab; }
    ElementLayoutPagesTab *elementLayoutPagesTab() const { return m_elementLayoutPagesTab; }
    ElementBackgroundTab *elementBackgroundTab() const { return m_elementBackgroundTab; }
    // The tabs below are made when first shown; null until then.
    EventTitleTab *eventTitleTab() const { return m_eventTitleTab; }
    GridStartDateTab *gridStartDateTab() const { return m_gridStartDateTab; }
    GridDisplayTab *gridDisplayTab() const { return m_gridDisplayTab; }
    DayDisplayTab *dayDisplayTab() const { return m_dayDisplayTab; }
    DayBackgroundTab *dayBackgroundTab() const { return m_dayBackgroundTab; }
    // What the grid and day panes edit.
    GridPartTarget &gridPartTarget() { return *m_gridPartTarget; }
    // The height the panel gives the tab under its tab bar.
    int paneViewHeight() const;

Q_SIGNALS:
    // The user closed the panel; its state is stored and its document let go.
    void closed(Panel *panel);
    // Escape in the panel, where no field took it: the keyboard goes back.
    void keyboardReturnAsked();

private:
    void buildWindow();
    QWidget *buildHeader();
    PanelTabView *buildPane(int pane);
    QWidget *makeTabContent(int pane, int tab);
    QWidget *makeCalendarTab(int tab);
    void fitToTab();
    void placeWindow(const std::optional<QPointF> &location);
    void followShowSetting();
    void windowClosing();
    void editedGridElementChanged(const QVariantMap &userInfo);

    PanelStates &m_states;
    QString m_name;
    int m_pane = 0;
    int m_tab = 0;
    int m_editedGridElement = 0;
    bool m_switching = false;
    int m_tabHeight = 0;
    quint64 m_frontStamp = 0;
    PanelActiveDocumentController m_activeDocument;
    // Outlives the window's tabs, which bind to it.
    std::unique_ptr<GridPartTarget> m_gridPartTarget;
    std::unique_ptr<PanelWindow> m_window;
    QWidget *m_paneView = nullptr;
    std::array<PanelHeaderButton *, 5> m_paneButtons{};
    std::array<PanelTabView *, 5> m_tabViews{};
    CalendarDurationTab *m_calendarDurationTab = nullptr;
    CalendarLayoutTab *m_calendarLayoutTab = nullptr;
    CalendarBackgroundTab *m_calendarBackgroundTab = nullptr;
    CalendarNamesTab *m_calendarNamesTab = nullptr;
    EventTitleTab *m_eventTitleTab = nullptr;
    ElementTitleTab *m_elementTitleTab = nullptr;
    ElementSizeTab *m_elementSizeTab = nullptr;
    ElementDisplayTab *m_elementDisplayTab = nullptr;
    ElementLayoutPagesTab *m_elementLayoutPagesTab = nullptr;
    ElementBackgroundTab *m_elementBackgroundTab = nullptr;
    GridStartDateTab *m_gridStartDateTab = nullptr;
    GridDisplayTab *m_gridDisplayTab = nullptr;
    DayDisplayTab *m_dayDisplayTab = nullptr;
    DayBackgroundTab *m_dayBackgroundTab = nullptr;
    std::unique_ptr<BoundValue> m_showPanels;
    std::unique_ptr<BoundValue> m_showHelp;
    BindingObservation m_showPanelsWatch;
    BindingObservation m_showHelpWatch;
    NotificationObserver m_editedGridElementObserver;
};
