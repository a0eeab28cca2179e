#include "grids/GridSelectionDrawing.h"

#include "graphics/GradientFill.h"
#include "graphics/ScopedPainterState.h"
#include "graphics/ShapePaths.h"
#include "grids/DayLayout.h"
#include "grids/Grid.h"
#include "model/Event.h"

#include <QGuiApplication>
#include <QPalette>

#include <algorithm>

namespace {

// The rings' edges round an outline's bounds, and their corner radii.
constexpr qreal OuterGrowth = 10;
constexpr qreal OuterRadius = 16;
constexpr qreal MiddleGrowth = 8;
constexpr qreal MiddleRadius = 14;
constexpr qreal InnerGrowth = 6;
constexpr qreal InnerRadius = 12;
constexpr qreal RingLineWidth = 2;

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
            const auto grown = [&bounds](qreal by) { return bounds.adjusted(-by, -by, by, by); };
            const QPainterPath inner = roundRectPath(grown(InnerGrowth), InnerRadius, PathDirection::Counterclockwise);
            QPainterPath ring = roundRectPath(grown(OuterGrowth), OuterRadius, PathDirection::Clockwise);
            ring.addPath(inner);
            fillGradientInPath(painter, ring, m_grid.rotation(), colors.start, colors.end, 0);
            if (repeating) {
                painter.setPen(QPen(colors.line, RingLineWidth));
                painter.drawPath(roundRectPath(grown(MiddleGrowth), MiddleRadius, PathDirection::Clockwise));
            } else {
                painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.6f), RingLineWidth));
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
