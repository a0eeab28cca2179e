#include "grids/DisplayStyleDayNumber.h"

#include "graphics/PageTextLine.h"
#include "graphics/ScopedPainterState.h"
#include "grids/DayNumberSizes.h"
#include "grids/DisplayStyleDrawing.h"
#include "model/DisplayStyle.h"
#include "platform/values/CalendarDate.h"

#include <QPainter>

namespace {

// The room kept between a cell's edges and its number.
constexpr qreal DayNumberInset = 2;
// Where the horizontal placement stops aligning left, and centring.
constexpr double LeftAlignedUpTo = 0.33;
constexpr double CentredUpTo = 0.66;

} // namespace

DisplayStyleDayNumber::DisplayStyleDayNumber(const DisplayStyle &style)
    : m_style(style)
{
}

Qt::Alignment DisplayStyleDayNumber::dayNumberAlignment() const
{
    const double placement = m_style.dayNumberHorizPlacement();
    if (placement <= LeftAlignedUpTo)
        return Qt::AlignLeft;
    if (placement <= CentredUpTo)
        return Qt::AlignHCenter;
    return Qt::AlignRight;
}

QRectF DisplayStyleDayNumber::dateNumberRectInDateRect(const QRectF &dateRect) const
{
    const QSizeF size = DayNumberSizes::largestSize(m_style.textFont());
    const QRectF inside = placementRectInDateRect(dateRect);
    return {inside.x() + m_style.dayNumberHorizPlacement() * (inside.width() - size.width()),
            inside.y() + m_style.dayNumberVertPlacement() * (inside.height() - size.height()), size.width(),
            size.height()};
}

QRectF DisplayStyleDayNumber::placementRectInDateRect(const QRectF &dateRect)
{
    return dateRect.adjusted(DayNumberInset, DayNumberInset, -DayNumberInset, -DayNumberInset);
}

void DisplayStyleDayNumber::drawDayNumberInRect(QPainter &painter, const QRectF &dateRect, CellDrawingFlags flags,
                                                const CalendarDate &date) const
{
    if (m_style.dayNumberCausesWrap())
        drawNumberInRect(painter, dateRect, flags, date);
}

void DisplayStyleDayNumber::drawNumberInRect(QPainter &painter, const QRectF &dateRect, CellDrawingFlags flags,
                                             const CalendarDate &date) const
{
    if (!isShownIn(flags) || date.isNull())
        return;
    const ScopedPainterState state(painter);
    painter.setClipRect(dateRect, Qt::IntersectClip);
    painter.setPen(DisplayStyleDrawing::convertColor(m_style.textColor(), flags));
    drawPageTextLine(painter, dateNumberRectInDateRect(dateRect), dayNumberAlignment(),
                     QString::number(date.dayOfMonth()), m_style.textFont());
}

std::optional<Region> DisplayStyleDayNumber::obstaclesInRect(const QRectF &dateRect, CellDrawingFlags flags) const
{
    if (!isShownIn(flags) || !m_style.dayNumberCausesWrap())
        return std::nullopt;
    return Region(dateNumberRectInDateRect(dateRect));
}

bool DisplayStyleDayNumber::isShownIn(CellDrawingFlags flags) const
{
    return (flags & ShownDayFlags) && m_style.dayNumberVisible();
}
