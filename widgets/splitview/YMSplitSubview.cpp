/*
 * Keeps one pane's size, limits, collapsed state and contents in order, and leaves the neighbours
 * to the split view that is its parent. Size changes made here and Qt's resize events meet in
 * noteFrameSize, which hands a new size to frameSizeChanged so that the contents are fitted.
 * Collapsing and expanding at once both end in settleFrame, which stops the pane's animation,
 * stores frame and fraction and marks the view, before the delegate hears of the collapse or
 * expansion. The fraction is what lets a collapsed pane find its size again. Mouse events drive
 * the view's divider drag only when the delegate gave the press a divider.
 */
#include "widgets/splitview/YMSplitSubview.h"

#include "widgets/splitview/SplitSubviewAnimation.h"
#include "widgets/splitview/YMSplitView.h"
#include "widgets/splitview/YMSplitViewDelegate.h"

#include <QApplication>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

YMSplitSubview::YMSplitSubview(QWidget *parent)
    : YMSplitSubview(QRect(), parent)
{
}

YMSplitSubview::YMSplitSubview(const QRect &frame, QWidget *parent)
    : QWidget(parent)
    , m_savedSize(frame.size())
{
    setGeometry(frame);
    // Recorded by hand so that the resize event Qt delivers later for this same size finds nothing
    // new in noteFrameSize.
    m_knownSize = frame.size();
}

YMSplitSubview::~YMSplitSubview()
{
    // The animation record points at its owner, so it has to end before the pane is gone.
    stopAnimation();
}

bool YMSplitSubview::animating()
{
    // There is one current animation for all panes, so this tells whether any pane is animating,
    // not a particular one.
    return SplitSubviewAnimation::current() != nullptr;
}

YMSplitView *YMSplitSubview::asSplitView()
{
    return nullptr;
}

YMSplitView *YMSplitSubview::coupledSplitView()
{
    return nullptr;
}

bool YMSplitSubview::isCoupled() const
{
    return false;
}

void YMSplitSubview::setCoupled(bool) {}

YMSplitView *YMSplitSubview::couplingSplitView() const
{
    // A plain pane takes its look from the view it sits in. YMSplitView overrides this to answer
    // null unless it is coupled.
    return splitView();
}

YMSplitView *YMSplitSubview::splitView() const
{
    return qobject_cast<YMSplitView *>(parentWidget());
}

YMSplitView *YMSplitSubview::outermostSplitView() const
{
    // Climbs only while each parent is itself a split view; a plain widget in between ends the
    // walk. Null for a pane outside a split view.
    YMSplitView *outermost = nullptr;
    for (YMSplitView *view = splitView(); view; view = view->splitView())
        outermost = view;
    return outermost;
}

bool YMSplitSubview::splitViewIsHorizontal() const
{
    const YMSplitView *view = splitView();
    return view && view->isHorizontal();
}

bool YMSplitSubview::isOpaque() const
{
    const YMSplitView *coupling = couplingSplitView();
    return coupling && coupling->isOpaque();
}

void YMSplitSubview::setIdentifier(const QString &identifier)
{
    // Never null: callers compare identifiers without checking.
    m_identifier = identifier.isNull() ? QStringLiteral("") : identifier;
}

QString YMSplitSubview::description() const
{
    QString text = QStringLiteral("<%1: 0x%2>")
                       .arg(QString::fromLatin1(metaObject()->className()))
                       .arg(quintptr(this), 0, 16);
    // The two-argument arg() replaces both places in one go, so a "%1" inside an identifier stays
    // as it is.
    if (!m_identifier.isEmpty())
        text = QStringLiteral("%1(%2)").arg(text, m_identifier);
    return text;
}

int YMSplitSubview::position() const
{
    // The index counts hidden panes too. A pane without a split view answers 0, the same as a
    // first pane.
    const YMSplitView *view = splitView();
    return view ? int(view->allSubviews().indexOf(const_cast<YMSplitSubview *>(this))) : 0;
}

void YMSplitSubview::setPosition(int position)
{
    YMSplitView *view = splitView();
    if (!view)
        return;
    // The pane is taken out of the list first, so that the position is its index in the finished
    // order. With A, B, C, moving A to 1 leaves B, C and stacks A under C, giving B, A, C. A
    // position out of range puts the pane last.
    QList<YMSplitSubview *> others = view->allSubviews();
    others.removeOne(this);
    // The order of a parent's children is the order of its panes; stacking
    // reorders them without taking the pane out of its view.
    if (position >= 0 && position < others.size())
        stackUnder(others.at(position));
    else
        raise();
    view->setMustAdjust();
}

int YMSplitSubview::numberOfSubviews() const
{
    return int(findChildren<QWidget *>(Qt::FindDirectChildrenOnly).size());
}

void YMSplitSubview::setMinDimensionAndMaxDimension(double minimum, double maximum)
{
    // Limits are cut to whole points: 80.7 and 0 become 80 and 1000000, and a maximum below the
    // minimum is raised to it.
    m_minDimension = std::max(1.0, std::floor(minimum));
    if (maximum < 1.0)
        maximum = DefaultMaxDimension;
    m_maxDimension = std::max(m_minDimension, std::floor(maximum));
    // For a collapsed pane dimension() is already held within the new limits, so only an expanded
    // pane can ask for a layout here.
    const double current = dimension();
    if (YMSplitView *view = splitView(); view && (current < m_minDimension || current > m_maxDimension))
        view->setMustAdjust();
}

double YMSplitSubview::dimensionOf(const QSizeF &size) const
{
    return splitViewIsHorizontal() ? size.height() : size.width();
}

QRect YMSplitSubview::withDimension(const QRect &rect, int dimension) const
{
    QRect result = rect;
    if (splitViewIsHorizontal())
        result.setHeight(dimension);
    else
        result.setWidth(dimension);
    return result;
}

double YMSplitSubview::visibleDimension() const
{
    return std::max(0.0, dimensionOf(QSizeF(geometry().size())));
}

bool YMSplitSubview::isCollapsed() const
{
    return visibleDimension() <= 0.0;
}

bool YMSplitSubview::canShrink() const
{
    // A pane that may collapse can shrink until nothing is left; the others stop at their minimum.
    return canCollapse() ? visibleDimension() > 0.0 : visibleDimension() > m_minDimension;
}

bool YMSplitSubview::canExpand() const
{
    return visibleDimension() < m_maxDimension;
}

int YMSplitSubview::status() const
{
    if (const SplitSubviewAnimation *animation = SplitSubviewAnimation::current(); animation && animation->owner == this)
        return animation->collapsing ? Collapsing : Expanding;
    return isCollapsed() ? Collapsed : Expanded;
}

bool YMSplitSubview::canCollapse() const
{
    YMSplitView *view = splitView();
    // The last remaining pane may not collapse. Hidden panes count as remaining.
    if (!view || view->allSubviews().size() <= 1)
        return false;
    // An answer from the delegate overrides the pane's own flag; no answer leaves the decision to
    // the flag.
    if (YMSplitViewDelegate *delegate = view->delegate()) {
        if (const std::optional<bool> answer =
                delegate->splitViewCanCollapse(view, const_cast<YMSplitSubview *>(this)))
            return *answer;
    }
    return m_canCollapse;
}

double YMSplitSubview::dimension() const
{
    if (!isCollapsed())
        return visibleDimension();
    const YMSplitView *view = splitView();
    // With a fraction of 0.25 and a pane space of 400 the pane would open at 100, or at its nearer
    // limit if 100 lies outside them.
    const double share = view ? view->dimensionWithoutDividers() * m_fraction : 0.0;
    if (share < m_minDimension)
        return m_minDimension;
    return std::min(share, m_maxDimension);
}

void YMSplitSubview::setDimension(double value)
{
    YMSplitView *view = splitView();
    // An expanded pane takes the size at once, without a check of its limits here, and the layout
    // that follows excepts it so that the others absorb the difference. For a collapsed pane only
    // the fraction changes and nothing moves. The division is sound because
    // dimensionWithoutDividers is at least 1.
    if (!isCollapsed()) {
        setFrameGeometry(withDimension(geometry(), int(std::lround(value))));
        if (view)
            view->adjustSubviewsExcepting(this);
    } else if (view) {
        m_fraction = value / view->dimensionWithoutDividers();
    }
}

double YMSplitSubview::collapse()
{
    return collapseAtOnce();
}

double YMSplitSubview::expand()
{
    return expandAtOnce(PaneExpansion::ToRememberedShare);
}

double YMSplitSubview::collapseAtOnce()
{
    YMSplitView *view = splitView();
    if (isCollapsed() || !view || !canCollapse())
        return 0.0;
    clearResponder();
    // Read before the frame goes to 0, since it gives both the fraction to remember and the
    // answer: a pane of 100 in a space of 400 stores 0.25 and answers -100.
    const double oldDimension = visibleDimension();
    finishCollapse(withDimension(geometry(), 0), oldDimension / view->dimensionWithoutDividers());
    return -oldDimension;
}

double YMSplitSubview::expandAtOnce(PaneExpansion expansion)
{
    YMSplitView *view = splitView();
    if (!view || !isCollapsed())
        return 0.0;
    double newDimension = m_minDimension;
    double answer = m_minDimension;
    if (expansion == PaneExpansion::ToRememberedShare) {
        // The share f of the pane space once the others have given way.
        const double space = view->dimensionWithoutDividers();
        // Dividing by 1 - f allows for the others still filling the whole space. With f = 0.25 and
        // a space of 400 the pane gets 133, a quarter of the resulting 533, so scaling everything
        // back to 400 leaves it 100, which is the answer given below. A fraction of 1 or more
        // would make the divisor zero or negative, hence the other branch.
        newDimension = m_fraction < 1.0 ? std::floor(m_fraction * space / (1.0 - m_fraction))
                                        : std::floor(m_fraction * space);
        answer = std::floor(m_fraction * space);
    }
    // The remembered share is used up: an expanded pane is measured by its frame.
    finishExpand(withDimension(geometry(), int(newDimension)), 0.0);
    return answer;
}

YMSplitView *YMSplitSubview::settleFrame(const QRect &frame, double fraction)
{
    // Ended before the frame is set, so that the frame given here is the one that stays.
    const bool stopped = stopAnimation();
    setFrameWithFraction(frame, fraction, FrameNotice::Notify);
    YMSplitView *view = splitView();
    if (!view)
        return nullptr;
    view->setMustClearFractions();
    if (stopped)
        update();
    return view;
}

void YMSplitSubview::finishCollapse(const QRect &frame, double fraction)
{
    YMSplitView *view = settleFrame(frame, fraction);
    // Told last, when frame, fraction and the view's marks are already in place, so the delegate
    // sees the pane as collapsed.
    if (view && view->delegate())
        view->delegate()->splitViewDidCollapse(view, this);
}

void YMSplitSubview::finishExpand(const QRect &frame, double fraction)
{
    YMSplitView *view = settleFrame(frame, fraction);
    if (view && view->delegate())
        view->delegate()->splitViewDidExpand(view, this);
}

bool YMSplitSubview::collapseWithAnimation(PaneAnimation animation, PaneContents contents)
{
    // Answers true only when an animation was started. False covers both a refusal and a collapse
    // made at once, so callers must ask status() to tell them apart.
    if (status() != Expanded || !canCollapse())
        return false;
    if (animation == PaneAnimation::Animated) {
        // No record may be available even when animation was asked for; the pane then collapses at
        // once below.
        if (SplitSubviewAnimation *record = SplitSubviewAnimation::recordFor(this, AnimationRequest::Start, contents)) {
            // Needed on this path only, as collapseAtOnce clears the focus itself.
            clearResponder();
            record->step();
            return true;
        }
    }
    collapseAtOnce();
    return false;
}

bool YMSplitSubview::expandWithAnimation(PaneAnimation animation, PaneContents contents)
{
    // As with collapsing, false also stands for an expansion made at once.
    if (status() != Collapsed)
        return false;
    if (animation == PaneAnimation::Animated) {
        if (SplitSubviewAnimation *record = SplitSubviewAnimation::recordFor(this, AnimationRequest::Start, contents)) {
            record->step();
            return true;
        }
    }
    expandAtOnce(PaneExpansion::ToRememberedShare);
    return false;
}

bool YMSplitSubview::ownsAnimation() const
{
    const SplitSubviewAnimation *animation = SplitSubviewAnimation::current();
    return animation && animation->owner == this;
}

bool YMSplitSubview::stopAnimation()
{
    if (!ownsAnimation())
        return false;
    SplitSubviewAnimation::finishCurrent();
    return true;
}

void YMSplitSubview::clearResponder()
{
    QWidget *focused = QApplication::focusWidget();
    // Only focus inside the pane is dropped; a widget is not its own ancestor, so focus on the
    // pane itself stays.
    if (!focused || !isAncestorOf(focused))
        return;
    focused->clearFocus();
    focused->update();
}

void YMSplitSubview::setVisible(bool visible)
{
    const bool wasHidden = isHidden();
    QWidget::setVisible(visible);
    YMSplitView *view = splitView();
    // Setting the state the pane already has causes no layout. After hiding, all remaining panes
    // share the room; after showing, this pane keeps its size and the others make way.
    if (wasHidden == isHidden() || !view)
        return;
    if (isHidden())
        view->adjustSubviews();
    else
        view->adjustSubviewsExcepting(this);
}

void YMSplitSubview::setHiddenQuietly(bool hidden)
{
    // Goes past the override above, so no layout runs; the caller sees to that.
    QWidget::setVisible(!hidden);
}

void YMSplitSubview::display()
{
    YMSplitView *view = splitView();
    if (!view)
        return;
    if (view->mustAdjust())
        view->display();
    else
        update();
}

void YMSplitSubview::setFrameWithFraction(const QRect &frame, double fraction, FrameNotice notice)
{
    YMSplitView *view = splitView();
    YMSplitViewDelegate *delegate = view ? view->delegate() : nullptr;
    // This only marks the view and schedules a layout for later, so doing it before the frame is
    // set is harmless to the order.
    if (view)
        view->setMustAdjust();
    setFrameGeometry(frame);
    m_fraction = fraction;
    // A frame equal to the last reported one is not reported again and leaves the record alone. A
    // silent change, or one without a delegate, clears the record, so the next report starts from
    // a null rectangle. The record is updated before the call so that the delegate already reads
    // the new frame from it.
    if (notice == FrameNotice::Notify && delegate && frame != m_previous) {
        const QRect from = m_previous;
        m_previous = frame;
        delegate->splitViewChangedFrameOfSubview(view, this, from, frame);
    } else if (notice == FrameNotice::Silent || !delegate) {
        m_previous = QRect();
    }
}

void YMSplitSubview::setFrameSizeWithFraction(const QSize &size, double fraction)
{
    if (YMSplitView *view = splitView())
        view->setMustAdjust();
    setFrameGeometry(QRect(geometry().topLeft(), size));
    m_fraction = fraction;
}

double YMSplitSubview::setMinAndMaxTo(double value, double *savedMin, double *savedMax)
{
    *savedMin = m_minDimension;
    *savedMax = m_maxDimension;
    // With both limits equal the pane can neither grow nor shrink. The limits are written
    // directly, without marking a layout, and the caller has to put the saved ones back.
    const double pinned = std::clamp(value, m_minDimension, m_maxDimension);
    m_minDimension = pinned;
    m_maxDimension = pinned;
    return pinned;
}

double YMSplitSubview::changeDimensionBy(double increment, PaneCollapsing collapsing, PaneEdge edge)
{
    YMSplitView *view = splitView();
    if (!view || std::abs(increment) < 1.0)
        return 0.0;
    const double current = visibleDimension();
    double wanted = std::max(0.0, current + increment);
    if (wanted < current) {
        if (wanted < m_minDimension) {
            // Between 45% of the minimum and the minimum itself the pane holds at the minimum.
            // With a minimum of 100 and a size of 120, a change of -60 gives 100, while -80 asks
            // for 40 and collapses. The floor of 1 lets a pane with a tiny minimum collapse too.
            if (collapsing == PaneCollapsing::Allowed && canCollapse() &&
                wanted < std::max(0.45 * m_minDimension, 1.0))
                return collapseAtOnce();
            wanted = m_minDimension;
        }
    } else if (wanted > current) {
        if (current < 1.0) {
            // A collapsed pane opens only once the drag is past half its minimum.
            if (wanted <= 0.55 * m_minDimension)
                return 0.0;
            // With a minimum of 100 a collapsed pane stays shut up to 55 and opens at 100 from
            // there on.
            expandAtOnce(PaneExpansion::ToMinimum);
            wanted = std::max(wanted, m_minDimension);
        }
        wanted = std::min(wanted, m_maxDimension);
    }
    // Measured from the size before any expansion above, which the change
    // includes.
    if (std::floor(wanted) == std::floor(current))
        return wanted - current;
    const int change = int(std::floor(wanted)) - int(std::floor(current));
    QRect frame = withDimension(geometry(), int(std::floor(wanted)));
    // The origin moves against the change to hold the far edge: a pane at 100 with width 50 that
    // grows by 10 starts at 90 and still ends at 150.
    if (edge == PaneEdge::Leading)
        frame.translate(view->isHorizontal() ? QPoint(0, -change) : QPoint(-change, 0));
    setFrameGeometry(frame);
    view->setMustClearFractions();
    view->setMustAdjust();
    // Frames are whole points: answering the change actually made keeps the
    // neighbour that takes it up from gaining or losing a point.
    return change;
}

void YMSplitSubview::setFrameGeometry(const QRect &frame)
{
    setGeometry(frame);
    // A visible widget has already handled its resize event by now, and this call then finds no
    // change; for a hidden one this is where the change is noticed.
    noteFrameSize();
}

void YMSplitSubview::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    noteFrameSize();
}

void YMSplitSubview::noteFrameSize()
{
    const QSize old = m_knownSize;
    if (old == size())
        return;
    // Stored before the handler runs, so that a call arriving from within it does not handle the
    // same size twice.
    m_knownSize = size();
    frameSizeChanged(old);
}

void YMSplitSubview::frameSizeChanged(const QSize &)
{
    fitContentsWithinLimits();
}

void YMSplitSubview::fitContentsWithinLimits()
{
    YMSplitView *view = splitView();
    if (!view)
        return;
    const SplitSubviewAnimation *animation = SplitSubviewAnimation::current();
    // While this pane's animation has its resizing flag off, the record's dimension replaces the
    // minimum, so smaller sizes on the way leave the contents' layout as it was.
    const double lowerLimit =
        animation && animation->owner == this && !animation->resizing ? animation->dimension : m_minDimension;
    const double current = visibleDimension();
    // Directions alternate between nesting levels, so the size across this pane is the split
    // view's own dimension and is checked against the view's limits.
    const double cross = splitViewIsHorizontal() ? width() : height();
    if (current < lowerLimit || current > m_maxDimension || cross < view->minDimension() ||
        cross > view->maxDimension()) {
        m_notInLimits = true;
        return;
    }
    // Set to the pane's own rectangle, not moved by the change of size: a
    // content that was ever out of step (sized before the pane showed, or
    // while it was collapsed) would otherwise stay so for good. Panes laid
    // out by a Qt layout leave their contents to it.
    if (!layout()) {
        // Every direct child gets the whole pane, so several children would lie on top of each
        // other.
        for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            child->setGeometry(rect());
    }
    m_notInLimits = false;
    m_savedSize = size();
}

void YMSplitSubview::paintEvent(QPaintEvent *event)
{
    YMSplitView *view = splitView();
    if (!view)
        return;
    QPainter painter(this);
    if (const QColor background = view->background(); background.isValid())
        painter.fillRect(event->rect(), background);
    if (YMSplitViewDelegate *delegate = view->delegate())
        delegate->splitViewWillDrawSubview(view, this, event->rect());
}

void YMSplitSubview::mousePressEvent(QMouseEvent *event)
{
    YMSplitView *view = splitView();
    YMSplitViewDelegate *delegate = view ? view->delegate() : nullptr;
    // Cleared at each press, so that a divider from an earlier press cannot start a drag.
    m_actDivider = NoDivider;
    if (delegate && event->button() == Qt::LeftButton) {
        const QPoint inView = mapToParent(event->position().toPoint());
        const std::optional<int> divider = delegate->splitViewDividerForPoint(view, inView, this);
        // Three panes have dividers 0 and 1. Any other answer counts as none, and the press is
        // handled as an ordinary one.
        if (divider && *divider >= 0 && *divider < view->allSubviews().size() - 1)
            m_actDivider = *divider;
    }
    if (m_actDivider == NoDivider) {
        QWidget::mousePressEvent(event);
        return;
    }
    // The drag belongs to the view and works in its coordinates. This pane took the press, so Qt
    // sends it the moves and the release, which it passes on.
    view->beginDividerDrag(m_actDivider, mapToParent(event->position()));
    event->accept();
}

void YMSplitSubview::mouseMoveEvent(QMouseEvent *event)
{
    YMSplitView *view = splitView();
    // The view is looked up anew for each event, as the pane may have left it since the press.
    if (m_actDivider == NoDivider || !view) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    view->continueDividerDrag(mapToParent(event->position()));
}

void YMSplitSubview::mouseReleaseEvent(QMouseEvent *event)
{
    YMSplitView *view = splitView();
    if (m_actDivider == NoDivider || !view) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    view->endDividerDrag();
    m_actDivider = NoDivider;
}
