#include "grids/DisplayStyleDayNumber.h"

#include "graphics/PageTextLine.h"
#include "graphics/ScopedPainterState.h"
#include "grids/DayNumberSizes.h"
#include "grids/DisplayStyleDrawing.h"
#include "model/DisplayStyle.h"
#include "platform/values/CalendarDate.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// The room kept between a cell's edges and its number.
constexpr qreal DayNumberInset = 2;
// Where the horizontal placement stops aligning left, and centring.
constexpr double LeftAlignedUpTo = 0.33;
constexpr double CentredUpTo = 0.66;
// Numbers too small for the cell's font shrink in half points, down to this.
constexpr qreal SmallestFittedPointSize = 2;
// Each step takes off at least this share, so the few fonts that do not
// shrink in proportion (hinting) still end within a couple of steps.
constexpr qreal ShrinkStep = 0.97;

// Drawn at the page's resolution, digits snap to whole pixels: their ink
// may reach this far past their outlines.
constexpr qreal PixelSnapping = 0.5;

// Whether a cell shows the whole of its digits with `slack` around them: the
// line around them may reach past the cell, where only room for accents and
// descenders is cut.
bool dayNumberFitsIn(const DayNumberSizes::Measures &number, const QRectF &dateRect, qreal slack)
{
    return number.largest.width() <= dateRect.width() && number.ink.height() + 2 * slack <= dateRect.height();
}

// `position` moved as little as needed to keep `length` within [start, end].
qreal keptWithin(qreal position, qreal length, qreal start, qreal end)
{
    return std::max(start, std::min(position, end - length));
}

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

std::optional<DisplayStyleDayNumber::FittedNumber>
DisplayStyleDayNumber::fittedNumberInDateRect(const QRectF &dateRect) const
{
    QFont font = m_style.textFont();
    DayNumberSizes::Measures measures = DayNumberSizes::measuresOf(font);
    // The style's own size as long as its digits fit at all; a smaller size
    // keeps room for the pixels around its digits.
    if (!dayNumberFitsIn(measures, dateRect, 0)) {
        while (!dayNumberFitsIn(measures, dateRect, PixelSnapping)) {
            // A font sized in pixels is the platform's, not a document's: it
            // keeps its size.
            if (font.pointSizeF() <= 0 || measures.largest.width() <= 0 || measures.ink.height() <= 0)
                break;
            const qreal scale = std::min({dateRect.width() / measures.largest.width(),
                                          (dateRect.height() - 2 * PixelSnapping) / measures.ink.height(), ShrinkStep});
            const qreal points = std::floor(font.pointSizeF() * std::max(scale, 0.0) * 2) / 2;
            if (points < SmallestFittedPointSize)
                return std::nullopt;
            font.setPointSizeF(points);
            measures = DayNumberSizes::measuresOf(font);
        }
    }
    const QSizeF size = measures.largest;
    const DayNumberSizes::DigitInk ink = measures.ink;
    // Placed in the cell inset by 2 points as far as it goes; a number that
    // needs the inset's room still keeps its digits whole inside the cell.
    const QRectF inside = placementRectInDateRect(dateRect);
    const qreal x = inside.x() + m_style.dayNumberHorizPlacement() * (inside.width() - size.width());
    const qreal y = inside.y() + m_style.dayNumberVertPlacement() * (inside.height() - size.height());
    const qreal slack = std::clamp((dateRect.height() - ink.height()) / 2, 0.0, PixelSnapping);
    const QRectF rect(
        keptWithin(x, size.width(), dateRect.left(), dateRect.right()),
        keptWithin(y + ink.top, ink.height(), dateRect.top() + slack, dateRect.bottom() - slack) - ink.top,
        size.width(), size.height());
    return FittedNumber{font, rect, QRectF(rect.x(), rect.y() + ink.top, size.width(), ink.height())};
}

QRectF DisplayStyleDayNumber::dateNumberRectInDateRect(const QRectF &dateRect) const
{
    const std::optional<FittedNumber> number = fittedNumberInDateRect(dateRect);
    return number ? number->rect : QRectF();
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
    const std::optional<FittedNumber> number = fittedNumberInDateRect(dateRect);
    if (!number)
        return;
    const ScopedPainterState state(painter);
    // Digits whose ink lies in the cell, as fitted ones do, need no clip: on
    // a page clipped to a rounded outline each would cost a clip of its own.
    if (!dateRect.contains(number->ink))
        painter.setClipRect(dateRect, Qt::IntersectClip);
    painter.setPen(DisplayStyleDrawing::convertColor(m_style.textColor(), flags));
    drawPageTextLine(painter, number->rect, dayNumberAlignment(), QString::number(date.dayOfMonth()), number->font);
}

std::optional<Region> DisplayStyleDayNumber::obstaclesInRect(const QRectF &dateRect, CellDrawingFlags flags) const
{
    if (!isShownIn(flags) || !m_style.dayNumberCausesWrap())
        return std::nullopt;
    const std::optional<FittedNumber> number = fittedNumberInDateRect(dateRect);
    if (!number)
        return std::nullopt;
    return Region(number->rect);
}

bool DisplayStyleDayNumber::isShownIn(CellDrawingFlags flags) const
{
    return (flags & ShownDayFlags) && m_style.dayNumberVisible();
}
