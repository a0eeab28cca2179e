#include "elements/drawing/ElementDrawing.h"

#include "elements/drawing/CalendarImagePainter.h"
#include "elements/drawing/ElementRects.h"
#include "elements/items/DisplayItem.h"
#include "graphics/ColorAdditions.h"
#include "graphics/FramePen.h"
#include "graphics/GradientFill.h"
#include "graphics/ScopedPainterState.h"
#include "model/CalendarImage.h"
#include "platform/store/UndoRegistrationPause.h"

#include <QPainter>

namespace {

// Below this alpha a colour does not count as seen.
constexpr float VisibleAlpha = 0.1f;
// At this alpha and below the element as a whole does not count as seen.
constexpr float FaintElementAlpha = 0.4f;

} // namespace

ElementDrawing::ElementDrawing(DisplayItem &item)
    : m_item(item)
{
}

void ElementDrawing::draw(QPainter &painter, ElementSelection selection)
{
    const UndoRegistrationPause noUndo(m_item.managedObjectContext());
    const ScopedPainterState outer(painter);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    {
        const ScopedPainterState clippedAndTurned(painter);
        m_item.predraw(painter, selection);
        m_item.drawContent(painter, selection);
    }
    m_item.postdraw(painter, selection);
}

void ElementDrawing::predraw(QPainter &painter)
{
    fill(painter);
    painter.setClipPath(m_item.geometry().visPath(), Qt::IntersectClip);
    painter.setWorldTransform(m_item.geometry().displayTransform(), true);
    if (CalendarImage *picture = m_item.backgroundImage()) {
        const QRectF inside = ElementRects(m_item).rectifiedBasePointsDisplayRect().translated(-0.5, -0.5);
        CalendarImagePainter(*picture).drawImageInRect(painter, inside);
    }
}

void ElementDrawing::fill(QPainter &painter)
{
    const QPainterPath &outline = m_item.geometry().visPath();
    switch (m_item.fillMode()) {
    case DisplayItem::SolidFill:
        painter.fillPath(outline, m_item.fillColor());
        break;
    case DisplayItem::GradientFill:
        // A translucent gradient shows the fill colour behind it, except in
        // the cache, whose layers are composited over the page as they are.
        if (!m_item.drawingCache().isDrawingToCache())
            painter.fillPath(outline, m_item.fillColor());
        fillGradientInPath(painter, outline, ElementRects(m_item).basePointsDisplayRect(), m_item.rotation(),
                           m_item.fillColor(), m_item.fillEndColor(), m_item.fillAngle());
        break;
    default:
        break;
    }
}

void ElementDrawing::postdraw(QPainter &painter)
{
    if (const std::optional<QPen> pen = framePenOnOutline())
        painter.strokePath(m_item.geometry().visPath(), *pen);
}

std::optional<QPen> ElementDrawing::framePenOnOutline() const
{
    const float thickness = m_item.frameThickness();
    if (m_item.frameMode() == 0 || !(thickness > 0))
        return std::nullopt;
    return framePen(m_item.frameColor(), thickness);
}

void ElementDrawing::nonCachedFinalDrawForExternalDragInRect(QPainter &painter, const QRectF &rect)
{
    if (!m_handlingExternalDrag)
        return;
    const ScopedPainterState state(painter);
    painter.setRenderHint(QPainter::Antialiasing);
    if (rect.isNull() && rect.topLeft().isNull()) {
        painter.fillPath(m_item.geometry().visPath(), dropTargetHighlightColor());
    } else {
        painter.setWorldTransform(m_item.geometry().displayTransform(), true);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.fillRect(rect, dropTargetHighlightColor());
    }
}

void ElementDrawing::setHandlingExternalDrag(bool handling)
{
    m_handlingExternalDrag = handling;
    m_item.redraw().needsCacheRedisplay();
}

bool ElementDrawing::needsSelectionFrame() const
{
    const bool fillShows = m_item.fillMode() != DisplayItem::NoFill && m_item.fillColor().alphaF() >= VisibleAlpha;
    const bool frameShows = m_item.frameMode() != 0 && m_item.frameThickness() != 0
        && m_item.frameColor().alphaF() >= VisibleAlpha;
    if (!fillShows && !frameShows)
        return true;
    return m_item.alpha() <= FaintElementAlpha;
}
