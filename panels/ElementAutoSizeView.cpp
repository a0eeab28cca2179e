/*
 * Shows a bit mask as six springs around and inside a rectangle and lets clicks change it. Bound
 * values flow into cached members through showBoundValues(), and painting and clicks work from
 * those. Both get their areas from geometry() for the same rectangle, so a spring is hit where it
 * is drawn. A click computes a new mask, writes it to the binding and reads the binding again.
 */
#include "panels/ElementAutoSizeView.h"

#include "platform/bindings/BindingMarker.h"
#include "platform/bindings/BoundValue.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// The axes share no bits (7 and 56 as masks), so a toggle on one never disturbs the other.
constexpr int HorizontalBits = 1 | 2 | 4;
constexpr int VerticalBits = 8 | 16 | 32;
constexpr qreal SpringThickness = 12;
constexpr qreal Inset = 3;

// Markers and missing values read as false, so elements that disagree about being locked count as
// not locked.
bool readsTrue(const QVariant &value)
{
    return !isBindingMarker(value) && value.isValid() && value.toBool();
}

// A spring along the band's long axis, drawn in the band's own frame as if
// horizontal: a zigzag coil where the part stretches, a straight strut with
// end bars where it keeps its size. `gap` leaves the middle free (the
// element's own width and height springs, whose coil is split in two).
QPainterPath springPath(qreal length, bool coiled, bool gap)
{
    QPainterPath path;
    const qreal middle = SpringThickness / 2;
    if (!coiled) {
        path.moveTo(0, middle);
        path.lineTo(length, middle);
        path.moveTo(0, middle - 4);
        path.lineTo(0, middle + 4);
        path.moveTo(length, middle - 4);
        path.lineTo(length, middle + 4);
        return path;
    }
    constexpr qreal Pitch = 4;
    // The step is stretched so that the coil ends exactly at the length: 38 gives 9 turns of about
    // 4.2. The minimum of two keeps the division valid for very short springs.
    const int turns = std::max(2, int(length / Pitch));
    const qreal step = length / turns;
    // With a length of 40 there are 10 turns, and turns 4 and 5 only move the pen, leaving 16 to
    // 24 free. Without a gap both limits are -1 and no turn matches.
    const int gapFrom = gap ? turns / 2 - 1 : -1;
    const int gapTo = gap ? turns / 2 + 1 : -1;
    path.moveTo(0, middle);
    for (int i = 0; i < turns; ++i) {
        const qreal x = (i + 1) * step;
        const qreal y = (i >= gapFrom && i < gapTo) ? middle : (i % 2 == 0 ? 1.0 : SpringThickness - 1);
        if (i >= gapFrom && i < gapTo)
            path.moveTo(x, y);
        else
            path.lineTo(x, y);
    }
    path.lineTo(length, middle);
    return path;
}

} // namespace

// The order is shared with the areas in geometry(), which are matched to these entries by index;
// change both together.
const std::array<ElementAutoSizeView::Spring, 6> &ElementAutoSizeView::springs()
{
    static const std::array<Spring, 6> all{{
        {1, 4, true},
        {4, 1, true},
        {8, 32, false},
        {32, 8, false},
        {2, 4, true},
        {16, 32, false},
    }};
    return all;
}

// For 120 by 96 the element is 60 by 48 at (30, 24), the side bands are 24 long and the upper and
// lower ones 18. The left band runs from 3 to 27, which leaves 3 free on either side. The width
// and height bands cross in the centre.
ElementAutoSizeView::Geometry ElementAutoSizeView::geometry(const QRectF &bounds)
{
    const qreal x = bounds.x();
    const qreal y = bounds.y();
    const qreal w = bounds.width();
    const qreal h = bounds.height();
    const qreal ew = std::floor(w / 2);
    const qreal eh = std::floor(h / 2);
    const QRectF element(std::floor(x + w / 2 - ew / 2), std::floor(y + h / 2 - eh / 2), ew, eh);
    const qreal mx = x + w / 2;
    const qreal my = y + h / 2;
    const qreal gx = (w - ew) / 2 - 6;
    const qreal gy = (h - eh) / 2 - 6;
    return {element,
            {QRectF(x + Inset, my - 6, gx, SpringThickness), QRectF(x + w - Inset - gx, my - 6, gx, SpringThickness),
             QRectF(mx - 6, y + Inset, SpringThickness, gy), QRectF(mx - 6, y + h - Inset - gy, SpringThickness, gy),
             QRectF(element.x() + Inset, my - 6, ew - 2 * Inset, SpringThickness),
             QRectF(mx - 6, element.y() + Inset, SpringThickness, eh - 2 * Inset)}};
}

std::optional<int> ElementAutoSizeView::maskAfterClick(int mask, const QRectF &bounds, const QPointF &point)
{
    const Geometry areas = geometry(bounds);
    for (size_t i = 0; i < springs().size(); ++i) {
        // The first hit wins, so a click where the width and height bands cross goes to the width.
        if (!areas.springAreas[i].contains(point))
            continue;
        const Spring &spring = springs()[i];
        int result = mask ^ spring.bit;
        // Mask 9 with a click on the left margin (bit 1) leaves 8, with nothing on the horizontal
        // axis, so fallback bit 4 is added and the result is 12.
        if ((result & (spring.horizontal ? HorizontalBits : VerticalBits)) == 0)
            result |= spring.fallbackBit;
        return result;
    }
    return std::nullopt;
}

ElementAutoSizeView::ElementAutoSizeView(std::unique_ptr<BoundValue> flags, std::unique_ptr<BoundValue> locked,
                                         std::unique_ptr<BoundValue> lockOverride, QWidget *parent)
    : QWidget(parent)
    , m_flags(std::move(flags))
    , m_locked(std::move(locked))
    , m_lockOverride(std::move(lockOverride))
{
    m_flagsWatch = m_flags->observe([this] { showBoundValues(); });
    m_lockedWatch = m_locked->observe([this] { showBoundValues(); });
    m_overrideWatch = m_lockOverride->observe([this] { showBoundValues(); });
    showBoundValues();
}

ElementAutoSizeView::~ElementAutoSizeView() = default;

void ElementAutoSizeView::showBoundValues()
{
    const QVariant flags = m_flags->value();
    // A marker keeps the mask it had; only the springs go.
    m_showsSprings = !isBindingMarker(flags) && flags.isValid();
    // The kept mask may be out of date, but isActive() requires visible springs, so no click is
    // computed from it.
    if (m_showsSprings)
        m_mask = flags.toInt();
    m_isLocked = readsTrue(m_locked->value());
    m_overridesLock = readsTrue(m_lockOverride->value());
    update();
}

bool ElementAutoSizeView::isActive() const
{
    return m_showsSprings && (!m_isLocked || m_overridesLock) && m_flags->isEditable();
}

QSize ElementAutoSizeView::sizeHint() const
{
    return {120, 96};
}

void ElementAutoSizeView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !isActive())
        return;
    if (const std::optional<int> mask = maskAfterClick(m_mask, rect(), event->position())) {
        m_flags->setValue(*mask);
        // Reads the binding again, so the control shows the value it now holds rather than the
        // mask that was asked for.
        showBoundValues();
    }
}

void ElementAutoSizeView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Geometry areas = geometry(rect());
    const bool active = isActive();

    QPainterPath outline;
    outline.addRoundedRect(areas.element, 8, 8);
    if (active) {
        QLinearGradient gradient(areas.element.topLeft(), areas.element.topRight());
        gradient.setColorAt(0, Qt::white);
        gradient.setColorAt(1, QColor(230, 230, 230));
        painter.fillPath(outline, gradient);
    } else {
        painter.fillPath(outline, QColor::fromRgbF(1, 1, 1, 0.3f));
    }
    painter.strokePath(outline, QPen(active ? QColor(150, 150, 150) : QColor(200, 200, 200), 2));

    if (!m_showsSprings)
        return;
    // Fading depends on the lock alone; a value that is merely not editable keeps its springs at
    // full strength.
    painter.setOpacity(m_isLocked && !m_overridesLock ? 0.7 : 1.0);
    // Crisp one-pixel springs read better at this size.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor(60, 60, 60), 1));
    painter.setBrush(Qt::NoBrush);
    for (size_t i = 0; i < springs().size(); ++i) {
        const Spring &spring = springs()[i];
        const QRectF &area = areas.springAreas[i];
        // Bits 2 and 16 are the element's own width and height, whose coils leave the middle free
        // where the two bands cross.
        const bool ownSize = spring.bit == 2 || spring.bit == 16;
        const qreal length = spring.horizontal ? area.width() : area.height();
        // A very small control leaves no room for the margins: at a width of 20 the side bands
        // come out at -1.
        if (length <= 0)
            continue;
        painter.save();
        // The clip is set before the painter moves, because the area is in widget coordinates.
        painter.setClipRect(area);
        painter.translate(area.topLeft());
        if (!spring.horizontal) {
            // Turning by 90 degrees sends the spring's thickness towards negative x; moving right
            // by the thickness first brings it back inside the band, with the length running down.
            painter.translate(SpringThickness, 0);
            painter.rotate(90);
        }
        painter.drawPath(springPath(length, (m_mask & spring.bit) != 0, ownSize));
        painter.restore();
    }
}
