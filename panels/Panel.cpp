/*
 * Runs one inspector window: a header of pane buttons above a stack of tab views, of which one is
 * visible. Header clicks, tab clicks, the next and previous commands and the help setting all end
 * in goToPaneTab, which picks the pane and tab, fits the window's height and stores the state. The
 * tabs share the panel's active document controller, so setActiveDocument reaches them all at
 * once. The edited grid element is kept in step between panels by a notification. Construction
 * order matters, as the tabs use the controller and the grid part target while they are being
 * built.
 */
#include "panels/Panel.h"

#include "document/CalendarDocument.h"
#include "elements/tokens/PanelServices.h"
#include "model/ModelConstants.h"
#include "panels/CalendarBackgroundTab.h"
#include "panels/CalendarDurationTab.h"
#include "panels/CalendarLayoutTab.h"
#include "panels/CalendarNamesTab.h"
#include "panels/ElementBackgroundTab.h"
#include "panels/ElementDisplayTab.h"
#include "panels/ElementLayoutPagesTab.h"
#include "panels/ElementSizeTab.h"
#include "panels/ElementTitleTab.h"
#include "panels/EventTitleTab.h"
#include "panels/DayBackgroundTab.h"
#include "panels/DayDisplayTab.h"
#include "panels/EventDisplayTab.h"
#include "panels/GridDisplayTab.h"
#include "panels/GridPartTarget.h"
#include "panels/GridStartDateTab.h"
#include "panels/PanelConstants.h"
#include "panels/PanelHeaderButton.h"
#include "panels/PanelHelpBackgroundView.h"
#include "panels/PanelPanes.h"
#include "panels/PanelStates.h"
#include "panels/PanelTabPage.h"
#include "panels/PanelTabView.h"
#include "panels/PanelWindow.h"
#include "panels/PanelsLogging.h"
#include "platform/bindings/UserSettingsController.h"
#include "platform/bindings/ViewBinding.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/settings/UserSettings.h"
#include "platform/strings/LocalizedString.h"
#include "widgets/placement/FloatingWindowStacking.h"
#include "widgets/placement/ScreenLookup.h"
#include "widgets/placement/WindowScreenPosition.h"

#include <algorithm>

#include <QButtonGroup>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// One counter serves all panels and only grows, so the panel with the highest stamp was the last
// to come to the front.
quint64 nextFrontStamp()
{
    static quint64 stamp = 0;
    return ++stamp;
}

// The pane's initial on its category's colour.
QIcon paneIcon(const PanelPaneDescription &pane, const QString &title)
{
    QPixmap picture(20, 20);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(PanelHelpBackgroundView::coloursForCategory(pane.helpCategory).frame);
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(1, 1, 18, 18), 5, 5);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(12);
    painter.setFont(font);
    // Only the first character of the localized title is drawn; an empty title leaves the plain
    // coloured square.
    painter.drawText(QRectF(0, 0, 20, 20), Qt::AlignCenter, title.left(1));
    return QIcon(picture);
}

std::unique_ptr<BoundValue> bindSetting(const QString &keyPath)
{
    // The link is to the shared settings controller, so values bound here in several panels follow
    // the same setting.
    return bindValue(KeyPathLink(&UserSettingsController::shared()), keyPath);
}

} // namespace

Panel::Panel(const PanelState &state, CalendarDocument *activeDocument, PanelStates &states)
    : m_states(states)
    , m_name(state.name)
    , m_editedGridElement(state.editedGridElement)
    , m_window(std::make_unique<PanelWindow>())
{
    // Set before the window is built, so the tabs made in buildWindow find the document already in
    // place.
    m_activeDocument.setDocument(activeDocument);
    // Must exist before any grid or day tab is made, since makeTabContent dereferences it. The
    // part is read through a function because it can change later.
    m_gridPartTarget = std::make_unique<GridPartTarget>(
        m_activeDocument, [this] { return m_editedGridElement; }, [this](int part) { setEditedGridElement(part); });
    buildWindow();
    // Placed before the first tab is chosen: fitToTab limits the height by the room on the screen,
    // which depends on where the window stands.
    placeWindow(state.windowLocation);
    connect(m_window.get(), &PanelWindow::closing, this, &Panel::windowClosing);
    connect(m_window.get(), &PanelWindow::keyboardReturnAsked, this, &Panel::keyboardReturnAsked);
    connect(m_window.get(), &PanelWindow::activated, this, [this] { m_frontStamp = nextFrontStamp(); });
    connect(m_window.get(), &PanelWindow::mousePressed, this, [this] {
        if (CalendarDocument *document = this->activeDocument())
            document->endTextEditing();
    });

    // The pane and tab have to be settled before the observers below are set up, as those go on to
    // fit or reselect them.
    goToPaneTab(state.pane, state.tab);

    m_showPanels = bindSetting(OVShowInspectorKeyPath);
    m_showPanelsWatch = m_showPanels->observe([this] { followShowSetting(); });
    m_showHelp = bindSetting(OVShowInspectorHelpKeyPath);
    // Going to the same pane and tab again applies the help setting to the pages and refits the
    // height.
    m_showHelpWatch = m_showHelp->observe([this] { goToPaneTab(m_pane, m_tab); });
    m_editedGridElementObserver = NotificationCenter::defaultCenter().addObserver(
        EditedGridElementChangedNotification, nullptr, [this](const Notification &notification) {
            // The panel's own post is skipped: setEditedGridElement has already taken over and
            // stored the value.
            if (notification.sender() != this)
                editedGridElementChanged(notification.userInfo());
        });
}

Panel::~Panel() = default;

void Panel::buildWindow()
{
    m_window->setObjectName(m_name);
    m_window->setFixedWidth(Width);
    auto *layout = new QVBoxLayout(m_window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The layout must not impose a size of its own, because fitToTab alone decides the window's
    // height.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    // The header has to stay the first item: fitToTab reads its height from index 0 of this
    // layout.
    layout->addWidget(buildHeader());
    m_paneView = new QWidget(m_window.get());
    m_paneView->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    layout->addWidget(m_paneView);
    // Views are stored by pane number, the same number the header buttons carry as their id.
    for (int pane = 0; pane < PanelPaneCount; ++pane)
        m_tabViews[size_t(pane)] = buildPane(pane);
}

QWidget *Panel::buildHeader()
{
    auto *header = new QWidget(m_window.get());
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(6, 6, 6, 4);
    row->setSpacing(2);
    auto *group = new QButtonGroup(header);
    group->setExclusive(true);
    for (int pane = 0; pane < PanelPaneCount; ++pane) {
        const PanelPaneDescription &description = panelPaneDescription(pane);
        const QString title = ovString(description.buttonTitleKey);
        auto *button = new PanelHeaderButton(paneIcon(description, title), title, header);
        button->bindShowTitle(bindSetting(OVShowInspectorTitlesKeyPath));
        // The pane number is the button's id, which idClicked hands back below.
        group->addButton(button, pane);
        row->addWidget(button);
        m_paneButtons[size_t(pane)] = button;
    }
    // idClicked comes only from a user's click, so the setChecked call in goToPaneTab does not
    // lead back here.
    connect(group, &QButtonGroup::idClicked, this, [this](int pane) { goToPaneTab(pane, CurrentInspectorTab); });
    header->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return header;
}

QWidget *Panel::makeCalendarTab(int tab)
{
    switch (tab) {
    case 0:
        return m_calendarDurationTab = new CalendarDurationTab(m_activeDocument);
    case 1:
        return m_calendarLayoutTab = new CalendarLayoutTab(m_activeDocument);
    case 2:
        return m_calendarBackgroundTab = new CalendarBackgroundTab(m_activeDocument);
    case 3:
        return m_calendarNamesTab = new CalendarNamesTab(m_activeDocument);
    default:
        return nullptr;
    }
}

// Makes the controls of one tab and, for most of them, remembers the typed pointer. For panes
// built lazily that pointer is assigned only when the tab is first shown. A pair that matches no
// case ends in the blank widget at the bottom.
QWidget *Panel::makeTabContent(int pane, int tab)
{
    // A null result falls through to the blank widget, so a calendar tab without a case still gets
    // a page.
    if (pane == CalendarInspectorPane)
        if (QWidget *content = makeCalendarTab(tab))
            return content;
    if (pane == EventInspectorPane && tab == 0)
        return m_eventTitleTab = new EventTitleTab(m_activeDocument);
    if (pane == EventInspectorPane && tab == 1)
        return new EventDisplayTab(m_activeDocument);
    if (pane == EventInspectorPane && tab == 2)
        return new EventImageTab(m_activeDocument);
    if (pane == ElementInspectorPane) {
        switch (tab) {
        case 0:
            return m_elementTitleTab = new ElementTitleTab(m_activeDocument);
        case 1:
            return m_elementSizeTab = new ElementSizeTab(m_activeDocument);
        case 2:
            return m_elementDisplayTab = new ElementDisplayTab(m_activeDocument);
        case 3:
            return m_elementBackgroundTab = new ElementBackgroundTab(m_activeDocument);
        case 4:
            return m_elementLayoutPagesTab = new ElementLayoutPagesTab(m_activeDocument);
        default:
            break;
        }
    }
    if (pane == GridInspectorPane && tab == 0)
        return m_gridDisplayTab = new GridDisplayTab(m_activeDocument, *m_gridPartTarget);
    if (pane == GridInspectorPane && tab == 1)
        return m_gridStartDateTab = new GridStartDateTab(m_activeDocument);
    if (pane == DayInspectorPane && tab == 0)
        return m_dayDisplayTab = new DayDisplayTab(m_activeDocument, *m_gridPartTarget);
    if (pane == DayInspectorPane && tab == 1)
        return m_dayBackgroundTab = new DayBackgroundTab(m_activeDocument, *m_gridPartTarget);
    // The controls of this tab are still to come.
    auto *content = new QWidget;
    content->setMinimumHeight(24);
    return content;
}

PanelTabView *Panel::buildPane(int pane)
{
    const PanelPaneDescription &description = panelPaneDescription(pane);
    auto *view = new PanelTabView(m_paneView);
    for (int tab = 0; tab < description.tabCount(); ++tab) {
        auto *help = new PanelHelpBackgroundView(ovString(description.tabHelpKeys[tab]));
        help->setCategory(description.helpCategory);
        // The event, grid and day panes' tabs are made when first shown: the
        // event pane's controls would otherwise follow every selection of
        // events, an import's thousands among them, while nobody looks at them.
        const bool lazy = pane == EventInspectorPane || pane == GridInspectorPane || pane == DayInspectorPane;
        auto *page = lazy ? new PanelTabPage([this, pane, tab] { return makeTabContent(pane, tab); }, help)
                          : new PanelTabPage(makeTabContent(pane, tab), help);
        view->addTab(ovString(description.tabTitleKeys[tab]), page);
    }
    view->hide();
    // Connected after the tabs are added, so nothing the view emits while being filled can switch
    // the panel.
    connect(view, &PanelTabView::tabSelected, this, [this, pane](int tab) {
        if (pane == m_pane)
            goToPaneTab(pane, tab);
    });
    // What the tab shows changed size: a document arrived, rows came or went.
    for (int tab = 0; tab < view->count(); ++tab) {
        // Only the tab in view may resize the window. During a switch the signal is ignored,
        // because goToPaneTab fits the height itself once the new tab is complete.
        connect(view->page(tab), &PanelTabPage::neededHeightChanged, this, [this, pane, tab] {
            if (pane == m_pane && tab == m_tab && !m_switching)
                fitToTab();
        });
    }
    return view;
}

void Panel::placeWindow(const std::optional<QPointF> &location)
{
    if (!location)
        return;
    // The saved position is applied even if it is off every screen; the correction below then
    // starts from it.
    m_window->move(location->toPoint());
    if (screenWithPoint(*location))
        return;
    qCWarning(panelsLog, "Panel::placeWindow: \"%s\" was saved at (%g, %g), off every screen; it goes on the main screen",
              qPrintable(m_name), location->x(), location->y());
    // No frame margins are passed, so the frame is taken to be as large as the window itself.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        moveFrameFullyOnScreen(*screen, {});
}

void Panel::moveFrameFullyOnScreen(const QScreen &screen, const QMargins &frameMargins)
{
    // The frame's corner is the window's position: the window manager has not
    // framed a new window yet, and moves of a framed one name its frame.
    const QRectF frame(QPointF(m_window->pos()), QSizeF(m_window->size().grownBy(frameMargins)));
    const QRectF onScreen = windowFrameMovedFullyOnScreen(frame, screen);
    // Moved only when the position really has to change, which leaves a window that already fits
    // untouched.
    if (onScreen != frame)
        m_window->move(onScreen.topLeft().toPoint());
}

PanelState Panel::state() const
{
    PanelState state;
    state.name = m_name;
    state.pane = m_pane;
    state.tab = m_tab;
    state.editedGridElement = m_editedGridElement;
    // Read from the window at the time of the call; a move by itself does not store anything here.
    state.windowLocation = QPointF(m_window->pos());
    return state;
}

void Panel::storeState()
{
    m_states.setState(state());
}

void Panel::setActiveDocument(CalendarDocument *document)
{
    // What is being typed belongs to the document it was typed for.
    if (document != activeDocument())
        endTextEditing();
    // Comes after endTextEditing, so the field loses its focus while the old document is still the
    // active one.
    m_activeDocument.setDocument(document);
}

void Panel::setDocumentWindow(QWidget *window)
{
    standOnWindow(*m_window, window);
}

void Panel::setEditedGridElement(int part)
{
    // Set and stored before the post, so a receiver that asks this panel for its state gets the
    // new part.
    m_editedGridElement = part;
    storeState();
    NotificationCenter::defaultCenter().post(EditedGridElementChangedNotification, this,
                                             {{PanelStateEditedGridElementKey, part}});
}

void Panel::editedGridElementChanged(const QVariantMap &userInfo)
{
    const auto found = userInfo.constFind(PanelStateEditedGridElementKey);
    if (found == userInfo.constEnd())
        return;
    // Assigned directly instead of through setEditedGridElement, which would post again and set
    // the panels answering one another.
    m_editedGridElement = found->toInt();
    storeState();
    m_gridPartTarget->adjustTargetStyles();
}

void Panel::goToPaneTab(int pane, int tab)
{
    // selectTab below can emit tabSelected, which calls this method again; the guard ends that
    // inner call at once.
    if (m_switching)
        return;
    const QScopedValueRollback<bool> switching(m_switching, true);
    // Callers pass raw numbers such as m_pane - 1 or CurrentInspectorTab. The result indexes the
    // buttons and tab views, so it has to name a real pane and tab. The function given here lets
    // it look up the tab another pane was left on.
    const PaneTab target = normalizedPaneTab(pane, tab, [this](int other) { return tabView(other)->currentTab(); });
    m_pane = target.pane;
    m_tab = target.tab;

    m_paneButtons[size_t(m_pane)]->setChecked(true);
    PanelTabView *view = tabView(m_pane);
    view->selectTab(m_tab);
    // All the views share one parent and place, so the others have to be hidden for this one to be
    // seen.
    for (PanelTabView *other : m_tabViews)
        other->setVisible(other == view);

    const bool showHelp = UserSettings::standard().boolForKey(OVShowInspectorHelp);
    // A lazy tab gets its controls here, before fitToTab asks the page how tall it needs to be.
    view->page(m_tab)->ensureContent();
    for (int i = 0; i < view->count(); ++i)
        view->page(i)->setHelpShown(showHelp);
    fitToTab();

    m_window->setWindowTitle(ovString(panelPaneDescription(m_pane).windowTitleKey));
    storeState();
}

// The final size at once: the top edge stays, the bottom follows the tab,
// no further than the screen's visible area goes; a tab taller than that
// gets what there is.
void Panel::fitToTab()
{
    PanelTabView *view = tabView(m_pane);
    const bool showHelp = UserSettings::standard().boolForKey(OVShowInspectorHelp);
    // The header's height is taken anew each time, as its buttons can show or hide their titles.
    const int header = m_window->layout()->itemAt(0)->sizeHint().height();
    const int wanted = view->tabBarHeight() + view->page(m_tab)->neededHeight(Width, showHelp);
    // With a header of 60 and room for 900, a tab wanting 300 gets 300 and one wanting 1000 gets
    // 840. LeastPaneViewHeight is applied last, so it wins even where the screen has less room.
    const int height = std::max(std::min(wanted, contentHeightRoomOnScreen(*m_window) - header), LeastPaneViewHeight);
    view->setGeometry(0, 0, Width, height);
    // Without the tab bar, this is the height paneViewHeight reports.
    m_tabHeight = height - view->tabBarHeight();
    m_paneView->setFixedHeight(height);
    // The height is fixed, not just resized, so the user cannot drag the window away from the
    // tab's size.
    m_window->setFixedHeight(header + height);
}

void Panel::goToPreviousPane()
{
    // At the first pane this passes -1 and leaves the answer to normalizedPaneTab; the other three
    // steps rely on it in the same way.
    goToPaneTab(m_pane - 1, CurrentInspectorTab);
}

void Panel::goToNextPane()
{
    goToPaneTab(m_pane + 1, CurrentInspectorTab);
}

void Panel::goToPreviousTab()
{
    goToPaneTab(m_pane, m_tab - 1);
}

void Panel::goToNextTab()
{
    goToPaneTab(m_pane, m_tab + 1);
}

int Panel::paneViewHeight() const
{
    return m_tabHeight;
}

void Panel::orderFront()
{
    // What changed while it was hidden told it nothing.
    fitToTab();
    // The stamp is renewed here as well as on activation, so a panel brought forward without
    // becoming active still counts as the front one.
    m_window->orderFront();
    m_frontStamp = nextFrontStamp();
}

bool Panel::isVisible() const
{
    return m_window->isVisible();
}

void Panel::endTextEditing()
{
    QWidget *editing = m_window->focusWidget();
    // The window itself having the focus means no field is being edited, which is also the state
    // this method leaves behind.
    if (!editing || editing == m_window.get())
        return;
    // Told directly: while another window is being activated the field still
    // has the keyboard, but moving the focus inside a window no longer
    // active would not tell it.
    editing->clearFocus();
    m_window->setFocus(Qt::OtherFocusReason);
}

void Panel::takeKeyboard()
{
    orderFront();
    m_window->activateWindow();
    // The focus goes to the tab bar rather than a field, so taking the keyboard starts no text
    // edit.
    tabView(m_pane)->tabBar()->setFocus(Qt::TabFocusReason);
}

void Panel::followShowSetting()
{
    // Showing goes through orderFront and so refits the tab first; hiding leaves document, pane
    // and tab as they are.
    if (UserSettings::standard().boolForKey(OVShowInspector))
        orderFront();
    else
        m_window->hide();
}

void Panel::windowClosing()
{
    storeState();
    // Ends any typing while the document is still set and then lets go of it, so the tabs of a
    // closed panel no longer follow it.
    setActiveDocument(nullptr);
    // Sent last, when the state is stored and the document released, so a receiver finds the panel
    // finished.
    Q_EMIT closed(this);
}
