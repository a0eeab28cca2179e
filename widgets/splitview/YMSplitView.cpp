/*
 * Arranges panes in a row or column with dividers between them, draws the dividers and turns mouse
 * events on them into drags. Changes only mark the view through setMustAdjust; one deferred call
 * then starts at the outermost view and runs SplitViewLayoutPass on the marked ones, while a
 * change of the view's own size is laid out at once. Painting, cursors and hit tests all read the
 * divider rectangles in m_dividers, where divider i lies between visible panes i and i + 1. A
 * nested view runs across its outer view and, when coupled, borrows its divider and background.
 * Saving and restoring are handed to SplitViewState.
 */
#include "widgets/splitview/YMSplitView.h"

#include "widgets/splitview/SplitDividerDrag.h"
#include "widgets/splitview/SplitDividerMoves.h"
#include "widgets/splitview/SplitSubviewAnimation.h"
#include "widgets/splitview/SplitViewLayoutPass.h"
#include "widgets/splitview/SplitViewState.h"
#include "widgets/splitview/YMSplitViewDelegate.h"

#include <QChildEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollArea>
#include <QTimer>

#include <array>
#include <cmath>

namespace {

constexpr int CursorKinds = 4;

// Shared by all split views. An empty entry means the standard cursor for that kind.
std::array<std::optional<QCursor>, CursorKinds> &customCursors()
{
    static std::array<std::optional<QCursor>, CursorKinds> cursors;
    return cursors;
}

// A divider of a nested view, in the outer view's coordinates, lengthened by
// the outer dividers' thickness at both ends so that it reaches across them.
QRect crossingPart(const YMSplitView &nested, const QRect &divider, const QRect &outerDivider, int outerThickness)
{
    // For a nested view at (108, 0) with its divider at (0, 40), 100 by 8, and an outer divider 8
    // wide at x 100, the moved and lengthened strip starts at (100, 40) and is 116 wide. Its
    // intersection is the 8 by 8 square at (100, 40), where the two dividers cross.
    QRect lengthened = divider.translated(nested.pos());
    if (nested.isHorizontal())
        lengthened.adjust(-outerThickness, 0, outerThickness, 0);
    else
        lengthened.adjust(0, -outerThickness, 0, outerThickness);
    return lengthened.intersected(outerDivider);
}

YMSplitView *expandedCoupledView(YMSplitSubview *pane)
{
    return pane && !pane->isCollapsed() ? pane->coupledSplitView() : nullptr;
}

} // namespace

QCursor YMSplitView::cursorOfKind(int kind)
{
    if (kind < 0 || kind >= CursorKinds)
        return QCursor(Qt::ArrowCursor);
    if (const std::optional<QCursor> &custom = customCursors()[kind])
        return *custom;
    // Indexed by kind, so the order has to match the cursor kind constants.
    static const std::array<Qt::CursorShape, CursorKinds> standard{Qt::SizeVerCursor, Qt::SizeHorCursor,
                                                                   Qt::OpenHandCursor, Qt::ClosedHandCursor};
    return QCursor(standard[kind]);
}

void YMSplitView::setCursorToCursor(int kind, const std::optional<QCursor> &cursor)
{
    // Passing no cursor brings the standard one back. Views look the cursor up on each mouse move,
    // so the change shows at the next one.
    if (kind >= 0 && kind < CursorKinds)
        customCursors()[kind] = cursor;
}

YMSplitView::YMSplitView(QWidget *parent)
    : YMSplitSubview(parent)
{
    setInitialState();
}

YMSplitView::YMSplitView(const QRect &frame, int numberOfPanes, QWidget *parent)
    : YMSplitSubview(frame, parent)
{
    setInitialState();
    // Each pane starts with the view's whole frame; the layout marked below gives it its real
    // place.
    for (int index = 0; index < numberOfPanes; ++index)
        addSubview(new YMSplitSubview(frame));
    setMustAdjust();
}

YMSplitView::~YMSplitView()
{
    // The drag refers to this view, so it ends while the view is still whole. The child panes are
    // deleted only later, by QWidget, so an animation of one of them is finished here as well; the
    // base destructor takes care of one owned by this view itself.
    m_drag.reset();
    if (const SplitSubviewAnimation *animation = SplitSubviewAnimation::current();
        animation && animation->owner->parentWidget() == this)
        SplitSubviewAnimation::finishCurrent();
}

void YMSplitView::setInitialState()
{
    // Set to the opposite first, because setVertical returns early when the direction is already
    // the one asked for.
    m_isHorizontal = true;
    setVertical(true);
    // Without tracking, Qt reports moves only while a button is down, and the cursor could not
    // change over a divider.
    setMouseTracking(true);
    noteEnclosingScrollView();
}

YMSplitView *YMSplitView::coupledSplitView()
{
    return isCoupled() ? this : nullptr;
}

bool YMSplitView::isCoupled() const
{
    // The flag alone is not enough: outside a split view there is nothing to couple to, but the
    // flag is kept and takes effect again once the view is nested.
    return m_isCoupled && splitView();
}

void YMSplitView::setCoupled(bool coupled)
{
    if (m_isCoupled == coupled)
        return;
    // A view without a divider image of its own takes over the outer one on uncoupling, as it
    // would otherwise be left with none.
    if (!coupled && m_divider.isNull() && splitView())
        m_divider = splitView()->divider();
    m_isCoupled = coupled;
    setMustAdjust();
}

YMSplitView *YMSplitView::couplingSplitView() const
{
    return isCoupled() ? splitView() : nullptr;
}

QString YMSplitView::description() const
{
    return QStringLiteral("%1 {%2}").arg(YMSplitSubview::description(), stringWithSavedState());
}

bool YMSplitView::isHorizontal() const
{
    // A nested view always runs across its outer view; its own flag counts only when it is
    // outermost.
    if (const YMSplitView *outer = splitView())
        return outer->isVertical();
    return m_isHorizontal;
}

void YMSplitView::setVertical(bool vertical)
{
    if (splitView() || m_isHorizontal == !vertical)
        return;
    m_isHorizontal = !vertical;
    const QSizeF imageSize = m_divider.deviceIndependentSize();
    // The thickness is taken anew from the image along the new direction: an image 10 wide and 4
    // high gives 10 for a vertical view and 4 for a horizontal one. This replaces a thickness set
    // by hand.
    m_dividerThickness = m_divider.isNull() ? 0 : int(m_isHorizontal ? imageSize.height() : imageSize.width());
    setMustAdjust();
}

QImage YMSplitView::divider() const
{
    if (const YMSplitView *coupling = couplingSplitView())
        return coupling->divider();
    return m_divider;
}

void YMSplitView::setDivider(const QImage &image)
{
    if (isCoupled())
        return;
    m_divider = image;
    // 0 means no thickness set by hand, so dividerThickness measures the new image.
    m_dividerThickness = 0;
    setMustAdjust();
}

int YMSplitView::dividerThickness() const
{
    if (const YMSplitView *coupling = couplingSplitView())
        return coupling->dividerThickness();
    // A thickness set by hand goes before the image's. The image's is rounded up, so that one of
    // 7.5 points gets 8.
    if (m_dividerThickness > 0)
        return m_dividerThickness;
    if (m_divider.isNull())
        return 0;
    const QSizeF imageSize = m_divider.deviceIndependentSize();
    return int(std::ceil(isHorizontal() ? imageSize.height() : imageSize.width()));
}

void YMSplitView::setDividerThickness(double thickness)
{
    // Negative values become 0, which returns the choice to the image.
    const int whole = std::max(0, int(std::floor(thickness)));
    if (whole == m_dividerThickness)
        return;
    m_dividerThickness = whole;
    setMustAdjust();
}

QColor YMSplitView::background() const
{
    if (const YMSplitView *coupling = couplingSplitView())
        return coupling->background();
    return m_background;
}

void YMSplitView::setBackground(const QColor &color)
{
    if (isCoupled())
        return;
    // A fully transparent colour is stored as an invalid one, so that isValid() is the only test
    // needed for having a background.
    m_background = color.isValid() && color.alpha() > 0 ? color : QColor();
    update();
    setMustAdjust();
}

bool YMSplitView::isOpaque() const
{
    if (const YMSplitView *coupling = couplingSplitView())
        return coupling->isOpaque();
    return m_background.isValid() && m_background.alphaF() >= 1.0;
}

void YMSplitView::setMustAdjust()
{
    m_mustAdjust = true;
    update();
    scheduleAdjust();
}

void YMSplitView::scheduleAdjust()
{
    // However many changes come before the event loop runs again, they share one layout.
    if (m_adjustScheduled)
        return;
    m_adjustScheduled = true;
    // With the view as context the call is dropped if the view is destroyed first. The flag is
    // cleared before the layout, so that a change made during it can schedule another.
    QTimer::singleShot(0, this, [this] {
        m_adjustScheduled = false;
        adjustOutermostIfNeeded();
    });
}

YMSplitSubview *YMSplitView::wrapped(QWidget *view)
{
    if (auto *pane = qobject_cast<YMSplitSubview *>(view))
        return pane;
    auto *pane = new YMSplitSubview(view->geometry());
    // Qt also reports a widget that was never shown as hidden, so only an explicit hide counts. It
    // has to be read before setParent, which hides the widget itself.
    const bool hidden = view->testAttribute(Qt::WA_WState_ExplicitShowHide) && view->isHidden();
    view->setParent(pane);
    view->move(0, 0);
    view->setVisible(!hidden);
    return pane;
}

YMSplitSubview *YMSplitView::addSubview(QWidget *view)
{
    if (!view)
        return nullptr;
    // Read before wrapping, for the same reason as in wrapped().
    const bool hidden = view->testAttribute(Qt::WA_WState_ExplicitShowHide) && view->isHidden();
    YMSplitSubview *pane = wrapped(view);
    // Both ways put the pane last in the order of children, which is the order of the panes.
    if (pane->parentWidget() == this)
        pane->raise();
    else
        pane->setParent(this);
    // For a wrapped widget the hidden state stays on the widget and its pane is shown; only a view
    // that was a pane already is hidden as one. The quiet form avoids a layout here, as one is
    // marked below.
    pane->setHiddenQuietly(hidden && pane == view);
    // The divider cursor set on this view would otherwise show over the panes.
    if (!pane->testAttribute(Qt::WA_SetCursor))
        pane->QWidget::setCursor(Qt::ArrowCursor);
    setMustAdjust();
    return pane;
}

YMSplitSubview *YMSplitView::addSubviewAtPosition(QWidget *view, int position)
{
    // Looked up before adding, which may change the order. Null for a position out of range, and
    // the pane then stays last.
    YMSplitSubview *before = subviewAtPosition(position);
    YMSplitSubview *pane = addSubview(view);
    if (pane && before && before != pane)
        pane->stackUnder(before);
    return pane;
}

YMSplitSubview *YMSplitView::subviewAtPosition(int position) const
{
    const QList<YMSplitSubview *> panes = allSubviews();
    return position >= 0 && position < panes.size() ? panes.at(position) : nullptr;
}

YMSplitSubview *YMSplitView::subviewWithIdentifier(const QString &identifier) const
{
    for (YMSplitSubview *pane : allSubviews()) {
        if (pane->identifier() == identifier)
            return pane;
    }
    return nullptr;
}

QList<YMSplitSubview *> YMSplitView::allSubviews() const
{
    // A fresh list on each call, in child order and with hidden panes, so callers can change the
    // children while they go through it.
    QList<YMSplitSubview *> panes;
    for (QObject *child : children()) {
        if (auto *pane = qobject_cast<YMSplitSubview *>(child))
            panes.append(pane);
    }
    return panes;
}

QList<YMSplitSubview *> YMSplitView::visibleSubviews() const
{
    QList<YMSplitSubview *> panes = allSubviews();
    // isHidden() asks whether the pane itself was hidden, not whether it is on screen, so the
    // panes of a view in a closed window still count.
    panes.removeIf([](const YMSplitSubview *pane) { return pane->isHidden(); });
    return panes;
}

double YMSplitView::dimensionWithoutDividers() const
{
    const double length = isHorizontal() ? height() : width();
    const qsizetype panes = allSubviews().size();
    // Three panes in a length of 416 with dividers of 8 leave 400. The result is at least 1, which
    // lets callers divide by it.
    return std::max(1.0, length - double(dividerThickness()) * double(std::max<qsizetype>(0, panes - 1)));
}

double YMSplitView::dividerOrigin(int index) const
{
    if (index < 0 || index >= m_dividers.size())
        return 0.0;
    return isHorizontal() ? m_dividers.at(index).y() : m_dividers.at(index).x();
}

QRect YMSplitView::dividerRect(int index, const QWidget *relativeTo) const
{
    // After a pane has left, m_dividers can still hold one rectangle too many until the next
    // layout; the check against the panes keeps that one from being given out.
    if (index < 0 || index >= m_dividers.size() || index >= allSubviews().size() - 1)
        return QRect();
    const QRect rect = m_dividers.at(index);
    if (!relativeTo || relativeTo == this)
        return rect;
    return QRect(relativeTo->mapFromGlobal(mapToGlobal(rect.topLeft())), rect.size());
}

void YMSplitView::adjustSubviews()
{
    SplitViewLayoutPass(*this).run(nullptr);
}

void YMSplitView::adjustSubviewsExcepting(YMSplitSubview *excepted)
{
    // A collapsed pane has no size to preserve, so the pass then runs without an exception.
    SplitViewLayoutPass(*this).run(excepted && !excepted->isCollapsed() ? excepted : nullptr);
}

void YMSplitView::adjustOutermostIfNeeded()
{
    // Goes to the top first, because the size of a nested view comes from the layout of its outer
    // one.
    if (YMSplitView *outer = splitView()) {
        outer->adjustOutermostIfNeeded();
        return;
    }
    adjustMarkedViews();
}

void YMSplitView::adjustMarkedViews()
{
    // The walk ends at a marked view, which runs its own pass; only unmarked views are searched
    // further down.
    if (m_mustAdjust) {
        adjustSubviews();
        return;
    }
    for (YMSplitSubview *pane : allSubviews()) {
        if (YMSplitView *nested = pane->asSplitView())
            nested->adjustMarkedViews();
    }
}

void YMSplitView::display()
{
    // A pass already under way must not be started a second time from within.
    if (m_mustAdjust && !m_isAdjusting)
        adjustSubviews();
    update();
}

void YMSplitView::frameSizeChanged(const QSize &oldSize)
{
    // Replaces the fitting of contents done for a plain pane, as the children here are panes. The
    // delegate hears of the new length before they are laid out. When the size changes during this
    // view's own pass, only the mark is left and no second pass starts.
    m_mustAdjust = true;
    const double oldDimension = dimensionOf(QSizeF(oldSize));
    const double newDimension = dimensionOf(QSizeF(size()));
    if (m_delegate && std::floor(oldDimension) != std::floor(newDimension))
        m_delegate->splitViewWasResized(this, oldDimension, newDimension);
    if (!m_isAdjusting)
        adjustSubviews();
}

void YMSplitView::paintEvent(QPaintEvent *event)
{
    YMSplitSubview::paintEvent(event);
    const QList<YMSplitSubview *> panes = visibleSubviews();
    const QImage image = divider();
    const int thickness = dividerThickness();
    QPainter painter(this);
    // The second condition guards against divider rectangles left from before a pane was hidden or
    // removed.
    for (int index = 0; index < m_dividers.size() && index + 1 < panes.size(); ++index) {
        const QRect rect = m_dividers.at(index);
        if (!event->region().intersects(rect))
            continue;
        YMSplitSubview *leading = panes.at(index);
        YMSplitSubview *trailing = panes.at(index + 1);
        YMSplitView *leadingNested = expandedCoupledView(leading);
        YMSplitView *trailingNested = expandedCoupledView(trailing);
        // Beside a coupled nested view the crossings carry the image.
        drawDivider(painter, leadingNested || trailingNested ? QImage() : image, rect, leading, trailing);
        if (image.isNull())
            continue;
        // The nested view finds the crossings, but they are drawn in this view's coordinates with
        // this view's painter.
        for (YMSplitView *nested : {leadingNested, trailingNested}) {
            if (nested)
                nested->drawDividersIn(this, painter, rect, thickness);
        }
    }
}

void YMSplitView::drawDivider(QPainter &painter, const QImage &image, const QRect &rect, YMSplitSubview *leading,
                              YMSplitSubview *trailing)
{
    const QColor fill = background();
    // Crossing parts come without panes and are not filled, because the whole divider beneath them
    // has been filled already.
    if ((leading || trailing) && fill.isValid())
        painter.fillRect(rect, fill);
    QRect proposed;
    if (!image.isNull()) {
        const QSizeF imageSize = image.deviceIndependentSize();
        // Centres the image on the divider: an 8 by 8 image on a divider 8 wide and 200 high lands
        // 96 below its top.
        proposed = QRect(int(std::floor(rect.x() + (rect.width() - imageSize.width()) * 0.5)),
                         int(std::floor(rect.y() + (rect.height() - imageSize.height()) * 0.5)),
                         int(imageSize.width()), int(imageSize.height()));
    }
    // Asked even when there is no image, with a null rectangle as the proposal. Its answer sets
    // where the image goes and to what size it is scaled, but nothing is drawn without an image.
    if (m_delegate) {
        if (const std::optional<QRect> answer = m_delegate->splitViewWillDrawDivider(this, rect, leading, trailing,
                                                                                      proposed))
            proposed = *answer;
    }
    if (!proposed.isEmpty() && !image.isNull())
        painter.drawImage(QRectF(proposed), image);
}

void YMSplitView::drawDividersIn(YMSplitView *outer, QPainter &painter, const QRect &outerDivider,
                                 int outerThickness) const
{
    for (const QRect &own : m_dividers) {
        const QRect part = crossingPart(*this, own, outerDivider, outerThickness);
        if (!part.isEmpty())
            outer->drawDivider(painter, outer->divider(), part, nullptr, nullptr);
    }
}

void YMSplitView::resetCursorRects()
{
    m_cursorAreas.clear();
    if (m_dividers.isEmpty())
        return;
    const QList<YMSplitSubview *> panes = visibleSubviews();
    // Without an image or a second visible pane there is nothing to grab. The delegate still gets
    // one call with an empty rectangle, and its answer is not used.
    if (panes.size() < 2 || divider().isNull()) {
        if (m_delegate)
            m_delegate->splitViewCursorRectForDivider(this, QRect(), 0);
        return;
    }
    const int kind = isVertical() ? VerticalDividerCursor : HorizontalDividerCursor;
    const int thickness = dividerThickness();
    for (int index = 0; index < m_dividers.size() && index + 1 < panes.size(); ++index) {
        QRect rect = m_dividers.at(index);
        // Crossings go in before the divider they lie on, since mouseMoveEvent takes the first
        // area that contains the point.
        for (YMSplitSubview *pane : {panes.at(index), panes.at(index + 1)}) {
            if (YMSplitView *nested = pane->coupledSplitView())
                nested->addCrossingCursorAreas(m_cursorAreas, rect, thickness);
        }
        if (m_delegate) {
            if (const std::optional<QRect> answer = m_delegate->splitViewCursorRectForDivider(this, rect, index))
                rect = *answer;
        }
        // A delegate can switch off a divider's cursor by answering an empty rectangle; the
        // crossings added above remain.
        if (!rect.isEmpty())
            m_cursorAreas.append({rect, kind});
    }
}

void YMSplitView::addCrossingCursorAreas(QList<CursorArea> &areas, const QRect &outerDivider,
                                         int outerThickness) const
{
    if (divider().isNull())
        return;
    for (const QRect &own : m_dividers) {
        const QRect part = crossingPart(*this, own, outerDivider, outerThickness);
        if (!part.isEmpty())
            areas.append({part, CrossingCursor});
    }
}

int YMSplitView::dividerAt(const QPointF &point) const
{
    for (int index = 0; index < m_dividers.size(); ++index) {
        // QRectF counts its edges as inside, so where a collapsed pane lets two dividers touch, a
        // point on the shared edge goes to the first.
        if (QRectF(m_dividers.at(index)).contains(point))
            return index;
    }
    return -1;
}

void YMSplitView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_dividers.isEmpty() || visibleSubviews().size() < 2)
        return QWidget::mousePressEvent(event);
    // Without an image the dividers cannot be grabbed directly, but as a pane this view may still
    // be given a divider of its outer view by the delegate there.
    if (actDivider() != NoDivider || divider().isNull())
        return YMSplitSubview::mousePressEvent(event);
    const int index = dividerAt(event->position());
    if (index < 0)
        return YMSplitSubview::mousePressEvent(event);
    event->accept();
    const QList<YMSplitSubview *> panes = visibleSubviews();
    // The event has been accepted by now, so a refusal by the delegate swallows the press without
    // starting a drag.
    if (m_delegate &&
        !m_delegate->splitViewShouldHandleEvent(this, event, index, panes.at(index), panes.at(index + 1)))
        return;
    beginDividerDrag(index, event->position());
}

void YMSplitView::mouseDoubleClickEvent(QMouseEvent *event)
{
    const int index = event->button() == Qt::LeftButton && !divider().isNull() ? dividerAt(event->position()) : -1;
    const QList<YMSplitSubview *> panes = visibleSubviews();
    // A rectangle left over from an earlier layout may have no pane after it, so the index is
    // checked before the panes are read.
    if (index < 0 || index + 1 >= panes.size())
        return QWidget::mouseDoubleClickEvent(event);
    event->accept();
    if (m_delegate &&
        !m_delegate->splitViewShouldHandleEvent(this, event, index, panes.at(index), panes.at(index + 1)))
        return;
    SplitDividerMoves(*this).toggleAt(index);
}

void YMSplitView::mouseMoveEvent(QMouseEvent *event)
{
    // A running drag goes first, whatever lies under the pointer.
    if (m_drag) {
        continueDividerDrag(event->position());
        return;
    }
    for (const CursorArea &area : std::as_const(m_cursorAreas)) {
        if (area.rect.contains(event->position().toPoint())) {
            QWidget::setCursor(cursorOfKind(area.kind));
            return;
        }
    }
    QWidget::setCursor(Qt::ArrowCursor);
    YMSplitSubview::mouseMoveEvent(event);
}

void YMSplitView::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_drag) {
        endDividerDrag();
        return;
    }
    YMSplitSubview::mouseReleaseEvent(event);
}

void YMSplitView::leaveEvent(QEvent *event)
{
    // During a drag the pointer may leave the view, and the drag cursor has to stay.
    if (!m_drag)
        QWidget::setCursor(Qt::ArrowCursor);
    YMSplitSubview::leaveEvent(event);
}

void YMSplitView::beginDividerDrag(int divider, const QPointF &point)
{
    // Assigning alone would build the new drag before destroying the old one; the reset makes sure
    // the old one has ended first.
    m_drag.reset();
    m_drag = std::make_unique<SplitDividerDrag>(*this, divider, point);
}

void YMSplitView::continueDividerDrag(const QPointF &point)
{
    if (m_drag)
        m_drag->moveTo(point);
}

void YMSplitView::endDividerDrag()
{
    // Destroying the drag object is what ends the drag; without one this does nothing.
    m_drag.reset();
}

void YMSplitView::childEvent(QChildEvent *event)
{
    YMSplitSubview::childEvent(event);
    if (event->type() == QEvent::ChildRemoved) {
        // A pane leaving while it animates ends its animation here: it no
        // longer finds this view to end the drag state itself.
        if (const SplitSubviewAnimation *animation = SplitSubviewAnimation::current();
            animation && static_cast<QObject *>(animation->owner) == event->child()) {
            SplitSubviewAnimation::finishCurrent();
            setDragging(false);
        }
        setMustAdjust();
    } else if (event->type() == QEvent::ChildAdded && event->child()->isWidgetType()) {
        // Children that are not widgets take no room and need no layout.
        setMustAdjust();
    }
}

void YMSplitView::moveEvent(QMoveEvent *event)
{
    YMSplitSubview::moveEvent(event);
    noteEnclosingScrollView();
}

bool YMSplitView::event(QEvent *event)
{
    if (event->type() == QEvent::ParentChange)
        noteEnclosingScrollView();
    return YMSplitSubview::event(event);
}

void YMSplitView::noteEnclosingScrollView()
{
    const QWidget *viewport = parentWidget();
    // A scroll area holds its widget inside a viewport, so the area is the grandparent. The check
    // of widget() leaves out other children of the viewport.
    const auto *area = viewport ? qobject_cast<const QScrollArea *>(viewport->parentWidget()) : nullptr;
    m_isInScrollView = area && area->widget() == this;
}

QString YMSplitView::defaultsKeyForName(const QString &name, bool isHorizontal)
{
    return SplitViewState::defaultsKeyForName(name, isHorizontal);
}

void YMSplitView::removeStateUsingName(const QString &name)
{
    SplitViewState::removeStateUsingName(name);
}

void YMSplitView::setAutosaveName(const QString &name, SplitRecursion recursion)
{
    // The state object holds nothing but a reference to the view, so one is made for each call.
    SplitViewState(*this).setAutosaveName(name, recursion);
}

bool YMSplitView::saveState(SplitRecursion recursion)
{
    return SplitViewState(*this).save(recursion);
}

bool YMSplitView::restoreState(SplitRecursion recursion)
{
    return SplitViewState(*this).restore(recursion);
}

QString YMSplitView::stringWithSavedState() const
{
    return SplitViewState::stringWithSavedState(*this);
}

bool YMSplitView::setStateFromString(const QString &state)
{
    return SplitViewState(*this).setStateFromString(state);
}

QVariantList YMSplitView::arrayWithStates() const
{
    return SplitViewState::arrayWithStates(*this);
}

bool YMSplitView::setStatesFromArray(const QVariantList &states)
{
    return SplitViewState(*this).setStatesFromArray(states);
}

void YMSplitView::setDragging(bool dragging)
{
    // Worked out before the flag is overwritten, and the save comes after it is cleared, because
    // nothing is saved during a drag. Calls that do not end a drag save nothing.
    const bool ended = m_isDragging && !dragging;
    m_isDragging = dragging;
    if (ended)
        saveState(SplitRecursion::ThisView);
}

void YMSplitView::awakeFromNib()
{
    // Only the outermost view restores, and it takes the nested ones along, so none is restored
    // twice.
    if (!splitView())
        restoreState(SplitRecursion::Nested);
}
