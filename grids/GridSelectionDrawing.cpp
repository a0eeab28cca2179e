#include "grids/GridSelectionDrawing.h"

#include "graphics/GradientFill.h"
#include "graphics/ScopedPainterState.h"
#include "graphics/ShapePaths.h"
#include "grids/DayLayout.h"
#include "grids/Grid.h"
#include "grids/GridDayShapes.h"
#include "model/Event.h"

#include <QGuiApplication>
#include <QPalette>

#include <algorithm>
#include <iterator>

namespace {

// The rings' edges round an outline's bounds, and their corner radii.
constexpr qreal OuterGrowth = 10;
constexpr qreal OuterRadius = 16;
constexpr qreal MiddleGrowth = 8;
constexpr qreal MiddleRadius = 14;
constexpr qreal InnerGrowth = 6;
constexpr qreal InnerRadius = 12;
constexpr qreal RingLineWidth = 2;

// A ring's edges round an outline's bounds, drawn to its full size where
// the place has room and drawn in to the place's edge where it has less, on
// each side alone: a narrow place gets a thin ring hugging the event.
class RingEdges
{
public:
    RingEdges(const QRectF &bounds, const QRectF &place)
        : m_bounds(bounds)
        , m_room{bounds.left() - place.left(), bounds.top() - place.top(), place.right() - bounds.right(),
                 place.bottom() - bounds.bottom()}
    {
    }

    // The edge `growth` out from the outline, where the room allows.
    QRectF at(qreal growth) const
    {
        const auto out = [growth](qreal room) { return std::clamp(room, 0.0, OuterGrowth) * growth / OuterGrowth; };
        return m_bounds.adjusted(-out(m_room[0]), -out(m_room[1]), out(m_room[2]), out(m_room[3]));
    }
    // The lines' share of their full width: that of the narrowest side.
    qreal lineScale() const
    {
        return std::clamp(*std::min_element(std::begin(m_room), std::end(m_room)), 0.0, OuterGrowth) / OuterGrowth;
    }

private:
    QRectF m_bounds;
    qreal m_room[4];
};

struct RingColors
{
    QColor start;
    QColor end;
    QColor line;
};

QColor hsb(qreal hue, qreal saturation, qreal brightness, qreal alpha)
{
    return QColor::fromHsvF(float(std::max(hue, 0.0)), float(std::clamp(saturation, 0.0, 1.0)),
                            float(std::clamp(brightness, 0.0, 1.0)), float(alpha));
}

// Lighter at the top, deeper at the bottom; a nearly grey colour stays grey.
RingColors ringColors(const QColor &base, qreal alpha, qreal startLift, qreal endDrop, qreal lineLift, qreal lineFade)
{
    float h = 0;
    float s = 0;
    float b = 0;
    base.toHsv().getHsvF(&h, &s, &b);
    constexpr qreal Greyish = 0.04;
    return {hsb(h, s - 0.12, b + startLift, alpha), hsb(h, s > Greyish ? s + 0.12 : 0, b - endDrop, alpha),
            hsb(h, s - lineFade, b + lineLift, alpha)};
}

RingColors focusColors()
{
    return ringColors(QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight), 0.9, 0.5, 0.1, 0.8,
                      0.36);
}

RingColors plainColors()
{
    return ringColors(QColor(Qt::lightGray), 0.8, 0.05, 0.045, 0.25, 0.14);
}

} // namespace

bool GridSelectionDrawing::isRinged(const Event *event) const
{
    return m_grid.isEventSelected(event) && !m_grid.isDraggingEvent(*event) && !m_grid.isEventBeingEdited(*event);
}

QPainterPath GridSelectionDrawing::placeOf(const Event *event, const QRectF &outline) const
{
    QPainterPath place;
    const qreal middle = outline.center().y();
    for (const GridDayShape &day : m_grid.dayShapeCache().days()) {
        if (!day.rect.intersects(outline))
            continue;
        bool holdsEvent = false;
        qreal top = day.rect.top();
        qreal bottom = day.rect.bottom();
        for (const GridEventShape &shape : day.eventShapes) {
            if (shape.event == event) {
                holdsEvent = true;
                continue;
            }
            const QRectF other = (shape.wholeDayShape.isEmpty() ? shape.shape : shape.wholeDayShape).bounds();
            if (other.center().y() < middle)
                top = std::max(top, std::min(outline.top(), (other.bottom() + outline.top()) / 2));
            else
                bottom = std::min(bottom, std::max(outline.bottom(), (other.top() + outline.bottom()) / 2));
        }
        if (holdsEvent)
            place.addRect(QRectF(day.rect.left(), top, day.rect.width(), bottom - top));
    }
    return place;
}

void GridSelectionDrawing::drawSelectedEventPaths(QPainter &painter) const
{
    const GridDisplayRecord &drawn = m_grid.displayRecord();
    if (!drawn.hasDisplayedEvents() || !m_grid.selection().selectedDisplayStyles().isEmpty())
        return;
    QList<const Event *> ringed;
    QPainterPath outsideEvents = outsideOfOutlinesPath();
    for (const Event *event : drawn.displayedEvents())
        if (isRinged(event)) {
            ringed.append(event);
            for (const QPainterPath &outline : drawn.displayedEventPaths(event))
                outsideEvents.addPath(outline);
        }
    if (ringed.isEmpty())
        return;

    const GridEventSelection &selectedHere = m_grid.eventSelection();
    const bool focused = m_grid.isCalendarViewFocused();
    const RingColors focus = focusColors();
    const RingColors plain = plainColors();
    const ScopedPainterState state(painter);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setWorldTransform(m_grid.geometry().displayTransform(), true);
    painter.setClipPath(outsideEvents, Qt::IntersectClip);
    painter.setBrush(Qt::NoBrush);
    for (const Event *event : ringed) {
        const RingColors &colors = focused && selectedHere.isSelected(event) ? focus : plain;
        const bool repeating = GridEventSelection::eventRecurs(event);
        for (const QPainterPath &outline : drawn.displayedEventPaths(event)) {
            const QRectF bounds = outline.boundingRect();
            const QPainterPath place = placeOf(event, bounds);
            const ScopedPainterState inPlace(painter);
            if (!place.isEmpty())
                painter.setClipPath(place, Qt::IntersectClip);
            const RingEdges edges(bounds, place.isEmpty() ? bounds.adjusted(-OuterGrowth, -OuterGrowth, OuterGrowth,
                                                                            OuterGrowth)
                                                          : place.boundingRect());
            const QPainterPath inner = roundRectPath(edges.at(InnerGrowth), InnerRadius, PathDirection::Counterclockwise);
            QPainterPath ring = roundRectPath(edges.at(OuterGrowth), OuterRadius, PathDirection::Clockwise);
            ring.addPath(inner);
            fillGradientInPath(painter, ring, m_grid.rotation(), colors.start, colors.end, 0);
            // A pen of no width would be drawn a pixel wide.
            const qreal lineWidth = RingLineWidth * edges.lineScale();
            if (lineWidth <= 0)
                continue;
            if (repeating) {
                painter.setPen(QPen(colors.line, lineWidth));
                painter.drawPath(roundRectPath(edges.at(MiddleGrowth), MiddleRadius, PathDirection::Clockwise));
            } else {
                painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.6f), lineWidth));
                painter.drawPath(inner);
            }
        }
    }
}

QPainterPath GridSelectionDrawing::animatedSelectionPath() const
{
    QPainterPath outline;
    for (const DayLayout *layout : m_grid.selection().selectedDayLayouts())
        if (const std::optional<QRectF> rect = m_grid.displayRecord().displayRect(layout))
            outline.addRect(QRectF(rect->toAlignedRect()));
    if (outline.isEmpty())
        return outline;
    outline.closeSubpath();
    return m_grid.geometry().displayTransform().map(outline);
}
