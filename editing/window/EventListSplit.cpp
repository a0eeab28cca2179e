/*
 * Sets the page and the event list side by side in a split view and acts as that view's delegate.
 * Showing and hiding only start an animation; the settings and the signal follow in the callbacks
 * that report its end. Until finishSetUp() the callbacks still run but record nothing. A resize
 * takes two callbacks: the first pins the list's width, the second restores its limits once the
 * panes are laid out.
 */
#include "editing/window/EventListSplit.h"

#include "document/DocumentSettings.h"
#include "widgets/splitview/OVSplitView.h"
#include "widgets/splitview/YMSplitSubview.h"

#include <QPainter>

#include <algorithm>

EventListSplit::EventListSplit(DocumentSettings &settings, QWidget *page, QWidget *list, QWidget *parent)
    : m_settings(settings)
    , m_view(new OVSplitView(parent))
{
    m_view->setVertical(true);
    m_view->setDelegate(this);
    YMSplitSubview *pagePane = m_view->addSubview(page);
    pagePane->setCanCollapse(false);
    m_listPane = m_view->addSubview(list);
    m_listPane->setIdentifier(QStringLiteral("eventList"));
    m_listPane->setCanCollapse(true);
    m_listPane->setMinDimensionAndMaxDimension(MinimumListWidth, 0);
    // Laid out at first in room enough for both panes: the window's layout
    // then gives any change of width to the page.
    const double width = recordedWidth();
    // A recorded width of 200 makes the view 800 wide, which leaves 600 for the page and the
    // divider.
    m_view->resize(int(width) + PageRoom, PageRoom);
    m_view->adjustSubviews();
    m_listPane->setDimension(width);
    if (m_settings.eventTableShowing()) {
        showDivider(true);
    } else {
        // Collapsed without animation, after the width has been set, so the window opens with the
        // list already hidden.
        m_listPane->collapse();
        showDivider(false);
    }
}

EventListSplit::~EventListSplit()
{
    // The parent widget may have deleted the view already, which leaves the guarded pointer null.
    // If the view is still there it must forget this delegate, or it would call a destroyed
    // object.
    if (m_view)
        m_view->setDelegate(nullptr);
}

OVSplitView *EventListSplit::view() const
{
    return m_view;
}

bool EventListSplit::isListShowing() const
{
    return !m_listPane->isCollapsed();
}

void EventListSplit::showEventsList()
{
    if (isListShowing())
        return;
    // The divider comes back before the pane opens, so it is there throughout the animation; on
    // hiding it goes only after the pane has closed.
    showDivider(true);
    // It opens as wide as it was last shown.
    m_listPane->setDimension(recordedWidth());
    m_listPane->expandWithAnimation();
}

void EventListSplit::hideEventsList()
{
    if (isListShowing())
        m_listPane->collapseWithAnimation();
}

void EventListSplit::toggleEventsList()
{
    if (isListShowing())
        hideEventsList();
    else
        showEventsList();
}

// Never less than the minimum: a recorded 80 comes back as 120, while 250 stays 250.
double EventListSplit::recordedWidth() const
{
    return std::max(m_settings.eventTableWidth(), MinimumListWidth);
}

void EventListSplit::finishSetUp()
{
    m_settingUp = false;
}

void EventListSplit::showDivider(bool shown)
{
    // Picture and thickness change together, so a hidden list leaves no empty strip 8 points wide
    // at the page's edge.
    m_view->setDivider(shown ? vertDimple() : QImage());
    m_view->setDividerThickness(shown ? DividerThickness : 0.0);
}

QImage EventListSplit::vertDimple()
{
    // Three small dimples stacked in the middle of the divider.
    static const QImage image = [] {
        QImage dimple(6, 16, QImage::Format_ARGB32_Premultiplied);
        dimple.fill(Qt::transparent);
        QPainter painter(&dimple);
        painter.setRenderHint(QPainter::Antialiasing);
        for (int row = 0; row < 3; ++row) {
            // The dots start at 1, 6 and 11 and are 4 high, so the last ends at 15, inside the 16
            // rows of the image.
            const QRectF dot(1, 1 + row * 5, 4, 4);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(255, 255, 255, 200));
            // The light dot is drawn half a point lower and the smaller dark one over it, which
            // leaves a light rim below.
            painter.drawEllipse(dot.translated(0, 0.5));
            painter.setBrush(QColor(90, 90, 90, 200));
            painter.drawEllipse(dot.adjusted(0.5, 0.5, -0.5, -0.5));
        }
        return dimple;
    }();
    return image;
}

std::optional<double> EventListSplit::splitViewWillAnimateSubview(YMSplitView *, YMSplitSubview *pane, double dimension)
{
    if (pane != m_listPane)
        return std::nullopt;
    // The duration in seconds, so the speed is the same for any width: 240 points take 0.2
    // seconds. For the page's pane no duration is given.
    return dimension / PointsPerSecond;
}

void EventListSplit::splitViewDidCollapse(YMSplitView *, YMSplitSubview *pane)
{
    if (pane != m_listPane)
        return;
    showDivider(false);
    // Only the recording waits for the end of set-up; the signal below is sent regardless, so
    // listeners learn of the state during set-up too.
    if (!m_settingUp)
        m_settings.setEventTableShowing(false);
    Q_EMIT listShowingChanged(false);
}

void EventListSplit::splitViewDidExpand(YMSplitView *, YMSplitSubview *pane)
{
    if (pane != m_listPane)
        return;
    showDivider(true);
    if (!m_settingUp) {
        m_settings.setEventTableShowing(true);
        // The pane is fully open here, so this is its final width.
        m_settings.setEventTableWidth(m_listPane->dimension());
    }
    Q_EMIT listShowingChanged(true);
}

void EventListSplit::splitViewWasResized(YMSplitView *, double, double)
{
    // The whole change goes to the page: the list is held at its width for
    // this layout and given its limits back after it.
    if (m_resizing || m_listPane->isCollapsed() || YMSplitSubview::animating())
        return;
    // While this is set, a second resize before the layout returns early. Otherwise it would save
    // the pinned limits as the normal ones, and the list could no longer be resized.
    m_resizing = true;
    m_normalMin = m_listPane->minDimension();
    m_normalMax = m_listPane->maxDimension();
    m_normalDimension = m_listPane->dimension();
    // Equal limits leave the layout no choice: a list 250 wide gets 250 as both minimum and
    // maximum.
    m_listPane->setMinDimensionAndMaxDimension(m_normalDimension, m_normalDimension);
}

void EventListSplit::splitViewDidAdjustSubviews(YMSplitView *)
{
    // Layouts that don't follow a resize skip the restoring but still record the width below.
    if (m_resizing) {
        m_resizing = false;
        m_listPane->setMinDimensionAndMaxDimension(m_normalMin, m_normalMax);
        m_listPane->setDimension(m_normalDimension);
    }
    // Not on the way of an animation: the list's width is where it ends.
    if (!m_settingUp && !m_listPane->isCollapsed() && !YMSplitSubview::animating())
        m_settings.setEventTableWidth(m_listPane->dimension());
}
