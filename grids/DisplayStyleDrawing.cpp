#include "grids/DisplayStyleDrawing.h"

#include "elements/drawing/CalendarImagePainter.h"
#include "graphics/FramePen.h"
#include "graphics/GradientFill.h"
#include "graphics/ShapePaths.h"
#include "graphics/TranslucentFill.h"
#include "grids/DisplayStyleDayNumber.h"
#include "grids/Grid.h"
#include "model/CalendarImage.h"
#include "model/DisplayStyle.h"
#include "platform/values/CalendarDate.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// The preview in the inspector shows a gradient the same way whatever the
// style's angle.
constexpr qreal PreviewGradientAngle = 180;
// The corner radius is stored scaled down to the inspector's slider.
constexpr double CornerRadiusScale = 100;

bool isSquareShape(int shape)
{
    return shape == DisplayStyle::CircleShape || shape == DisplayStyle::StarShape || shape == DisplayStyle::HeartShape
        || shape == DisplayStyle::RoundedSquareShape;
}

// A frame of an odd whole thickness has its middle on a pixel's middle when
// stroked on the shape as it is; any other needs the shape half a point out.
bool hasOddWholeThickness(float thickness)
{
    return std::fmod(std::trunc(double(thickness)), 2.0) != 0;
}

// A bar's ends are rounded where its event starts and stops.
RoundedCorners eventCorners(CellDrawingFlags barEnds)
{
    RoundedCorners corners;
    if (barEnds.testFlag(CellDrawingFlag::EventStartsInBar))
        corners |= RoundMinXSide;
    if (barEnds.testFlag(CellDrawingFlag::EventEndsInBar))
        corners |= RoundMaxXSide;
    return corners;
}

QRectF floorOrigin(const QRectF &rect)
{
    return {std::floor(rect.x()), std::floor(rect.y()), rect.width(), rect.height()};
}

} // namespace

DisplayStyleDrawing::DisplayStyleDrawing(const DisplayStyle &style)
    : m_style(style)
    , m_grid(dynamic_cast<const Grid *>(style.grid()))
{
}

QRectF DisplayStyleDrawing::drawInRect(QPainter &painter, const QRectF &dateRect, CellDrawingFlags flags,
                                       const CalendarDate &date) const
{
    const bool eventBar = flags.testFlag(CellDrawingFlag::EventBar);
    const QRectF shapeRect = eventBar ? dateRect : shapeRectInDateRect(dateRect);
    if (flags & (ShownDayFlags | CellDrawingFlag::ShapeOnly)) {
        if (eventBar) {
            drawEventBar(painter, shapeRect, flags);
        } else {
            const QPainterPath path = pathInRect(shapeRect);
            fillPath(painter, path, path.boundingRect(), flags);
            drawPicture(painter, dateRect, shapeRect, path);
            // A rectangular cell's lines are the grid's.
            if (m_style.shape() != DisplayStyle::RectangleShape)
                strokeFrame(painter, path);
        }
    }
    if (!flags.testFlag(CellDrawingFlag::ShapeOnly) && !date.isNull() && !m_style.dayNumberCausesWrap())
        DisplayStyleDayNumber(m_style).drawNumberInRect(painter, dateRect, flags, date);
    return shapeRect;
}

QRectF DisplayStyleDrawing::drawInRect(QPainter &painter, const QRectF &rect) const
{
    return drawInRect(painter, rect, CellDrawingFlag::ShapeOnly, CalendarDate());
}

QRectF DisplayStyleDrawing::drawForEventInRect(QPainter &painter, const QRectF &rect, CellDrawingFlags barEnds) const
{
    return drawInRect(painter, rect,
                      CellDrawingFlag::ShapeOnly | CellDrawingFlag::EventBar | (barEnds & EventBarEndFlags),
                      CalendarDate());
}

void DisplayStyleDrawing::drawEventSilhouetteInRect(QPainter &painter, const QRectF &rect,
                                                   CellDrawingFlags barEnds) const
{
    if (!fillIsOpaque()) {
        drawForEventInRect(painter, rect, barEnds);
        return;
    }
    // A frame's outer half is the shape grown by half its thickness, mitred
    // corners and rounded ones alike: filled under the shape, not stroked
    // over it, it covers what the frame does for a fraction of a stroke's
    // work.
    const float thickness = m_style.frameThickness();
    if (thickness > 0)
        painter.fillPath(eventPathOffsetInRect(rect, thickness / 2.0, barEnds), m_style.frameColor());
    painter.fillPath(eventPathInRect(rect, barEnds), Qt::black);
}

std::optional<QPainterPath> DisplayStyleDrawing::eventSilhouettePathInRect(const QRectF &rect,
                                                                          CellDrawingFlags barEnds) const
{
    if (!eventBarHidesWhatIsUnder())
        return std::nullopt;
    const float thickness = m_style.frameThickness();
    return eventPathOffsetInRect(rect, thickness > 0 ? thickness / 2.0 : 0, barEnds);
}

QPainterPath DisplayStyleDrawing::eventPathOffsetInRect(const QRectF &rect, qreal distance,
                                                        CellDrawingFlags barEnds) const
{
    // A rounded corner keeps its centre; a square one stays square, as a
    // mitred line's edges do.
    const qreal radius = cornerRadiusInRect(rect);
    return roundRectPath(rect.marginsAdded(QMarginsF(distance, distance, distance, distance)),
                         radius > 0 ? std::max(radius + distance, qreal(0)) : 0, eventCorners(barEnds));
}

void DisplayStyleDrawing::drawEventBar(QPainter &painter, const QRectF &rect, CellDrawingFlags barEnds) const
{
    const float thickness = m_style.frameThickness();
    if (!(thickness > 0) || !eventBarHidesWhatIsUnder()) {
        fillPath(painter, eventPathInRect(rect, barEnds), rect, barEnds);
        fillEventFrame(painter, rect, barEnds);
        return;
    }
    // An opaque frame round an opaque fill: the outline grown by half the
    // line in the frame's colour, and the fill over it inside the outline
    // shrunk by as much, where the line's inner edge runs. Two shapes to
    // rasterize rather than the fill's, the ring's outer and its inner.
    const qreal half = thickness / 2.0;
    painter.fillPath(eventPathOffsetInRect(rect, half, barEnds), m_style.frameColor());
    if (rect.width() > thickness && rect.height() > thickness)
        fillPath(painter, eventPathOffsetInRect(rect, -half, barEnds), rect, barEnds);
}

void DisplayStyleDrawing::fillEventFrame(QPainter &painter, const QRectF &rect, CellDrawingFlags barEnds) const
{
    const float thickness = m_style.frameThickness();
    if (!(thickness > 0))
        return;
    // What a stroke of the outline covers, made straight from the bar's
    // shape: the ring between it grown and shrunk by half the thickness.
    // Filled, it costs a fraction of a stroke, which works the ring out from
    // the outline's curves.
    const qreal half = thickness / 2.0;
    QPainterPath ring = eventPathOffsetInRect(rect, half, barEnds);
    ring.setFillRule(Qt::OddEvenFill);
    if (rect.width() > thickness && rect.height() > thickness)
        ring.addPath(eventPathOffsetInRect(rect, -half, barEnds));
    painter.fillPath(ring, m_style.frameColor());
}

bool DisplayStyleDrawing::eventBarHidesWhatIsUnder() const
{
    return fillIsOpaque() && (!(m_style.frameThickness() > 0) || m_style.frameColor().alpha() == 255);
}

QRectF DisplayStyleDrawing::shapeRectInDateRect(const QRectF &dateRect) const
{
    const int shape = m_style.shape();
    if (shape == DisplayStyle::RectangleShape)
        return m_grid ? joinedRectangleInDateRect(dateRect) : dateRect;
    QSizeF size = dateRect.size();
    if (isSquareShape(shape)) {
        const qreal side = std::min(size.width(), size.height());
        size = QSizeF(side, side);
    }
    QRectF rect(dateRect.center() - QPointF(size.width() / 2, size.height() / 2), size);
    if (!hasOddWholeThickness(m_style.frameThickness())) {
        rect.translate(-0.5, -0.5);
        if (rect.width() > 0)
            rect.setWidth(rect.width() + 1);
        if (rect.height() > 0)
            rect.setHeight(rect.height() + 1);
    }
    return rect;
}

QRectF DisplayStyleDrawing::joinedRectangleInDateRect(const QRectF &dateRect) const
{
    QRectF rect = dateRect;
    const GridDrawnEdges &edges = m_grid->drawnEdges();
    if (m_grid->horizSpacing() == 0) {
        rect.setX(std::floor(edges.lastDayRightEdgeDrawn));
        rect.setWidth(std::ceil(dateRect.width()) + 1);
    }
    if (m_grid->vertSpacing() == 0) {
        rect.setY(std::floor(edges.lastDayBottomEdgeDrawn));
        rect.setHeight(std::ceil(dateRect.height()) + 1);
    }
    return floorOrigin(rect);
}

QPainterPath DisplayStyleDrawing::pathInRect(const QRectF &rect) const
{
    switch (m_style.shape()) {
    case DisplayStyle::RoundedRectangleShape:
    case DisplayStyle::RoundedSquareShape:
        return roundRectPath(rect, cornerRadiusInRect(rect));
    case DisplayStyle::CircleShape:
    case DisplayStyle::EllipseShape: {
        QPainterPath oval;
        oval.addEllipse(rect);
        return oval;
    }
    case DisplayStyle::StarShape:
        return starPathInRect(rect, starPointCountForParameter(m_style.shapeParam1()), m_style.shapeParam2());
    case DisplayStyle::HeartShape:
        return heartPathInRect(rect);
    case DisplayStyle::DiamondShape:
        return diamondPathInRect(rect);
    default:
        return ovBezierPathWithRect(rect);
    }
}

QPainterPath DisplayStyleDrawing::eventPathInRect(const QRectF &rect, CellDrawingFlags barEnds) const
{
    return eventPathOffsetInRect(rect, 0, barEnds);
}

qreal DisplayStyleDrawing::cornerRadiusInRect(const QRectF &rect) const
{
    return limitedCornerRadius(rect.size(), m_style.shapeParam1() * CornerRadiusScale);
}

QRectF DisplayStyleDrawing::imageRectInDateRect(const QRectF &dateRect) const
{
    const CalendarImage *picture = m_style.calendarImage();
    if (!picture || m_style.imageDrawsInShape())
        return {};
    return picture->imageRectInRect(dateRect);
}

void DisplayStyleDrawing::drawBackgroundPreviewInRect(QPainter &painter, const QRectF &rect) const
{
    switch (m_style.fillMode()) {
    case DisplayStyle::SolidFill:
        painter.fillRect(rect, m_style.fillColor());
        break;
    case DisplayStyle::GradientFill:
        fillGradientInRect(painter, rect, 0, m_style.fillColor(), m_style.fillEndColor(), PreviewGradientAngle, rect);
        break;
    default:
        break;
    }
}

QColor DisplayStyleDrawing::convertColor(const QColor &color, CellDrawingFlags)
{
    return color;
}

void DisplayStyleDrawing::fillPath(QPainter &painter, const QPainterPath &path, const QRectF &gradientRect,
                                   CellDrawingFlags flags) const
{
    switch (m_style.fillMode()) {
    case DisplayStyle::SolidFill:
        fillTranslucentPath(painter, path, convertColor(m_style.fillColor(), flags));
        break;
    case DisplayStyle::GradientFill:
        fillGradientInPath(painter, path, gradientRect, 0, convertColor(m_style.fillColor(), flags),
                           convertColor(m_style.fillEndColor(), flags), m_style.fillAngle());
        break;
    default:
        break;
    }
}

bool DisplayStyleDrawing::fillIsOpaque() const
{
    static_assert(int(StoredFill::Solid) == DisplayStyle::SolidFill && int(StoredFill::Gradient) == DisplayStyle::GradientFill);
    return ::fillIsOpaque(StoredFill(m_style.fillMode()), m_style.fillColor(), m_style.fillEndColor());
}

void DisplayStyleDrawing::drawPicture(QPainter &painter, const QRectF &dateRect, const QRectF &shapeRect,
                                      const QPainterPath &shape) const
{
    CalendarImage *picture = m_style.calendarImage();
    if (!picture)
        return;
    if (m_style.imageDrawsInShape())
        CalendarImagePainter(*picture).drawImageInRect(painter, floorOrigin(shapeRect), shape);
    else
        CalendarImagePainter(*picture).drawImageInRect(painter, floorOrigin(dateRect), ovBezierPathWithRect(dateRect));
}

void DisplayStyleDrawing::strokeFrame(QPainter &painter, const QPainterPath &path) const
{
    const float thickness = m_style.frameThickness();
    if (!(thickness > 0))
        return;
    painter.strokePath(path, framePen(m_style.frameColor(), thickness));
}
