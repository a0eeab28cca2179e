/*
 * Turns the place of an event's title into the event's frame, and shadows, paints and records that
 * frame. The display asks for the title's text first, then reports where the text goes; from that
 * come the frame, the outline and the day numbers to avoid. What happens next depends on the pass:
 * shadows are cast if the object was given a collector, and the event is painted if a painter is
 * handed in. A frame that is not null is recorded in either case, also when neither was given.
 */
#include "grids/CellGridEventFrames.h"

#include "elements/drawing/CalendarImagePainter.h"
#include "graphics/DropShadow.h"
#include "graphics/ScopedPainterState.h"
#include "graphics/ShapePaths.h"
#include "grids/DisplayStyleDrawing.h"
#include "grids/HalfPoints.h"
#include "grids/CellGrid.h"
#include "grids/CellGridEventLayout.h"
#include "grids/CellGridEventShadows.h"
#include "model/CalendarImage.h"
#include "model/DisplayStyle.h"
#include "model/Event.h"
#include "platform/values/ShortTimeFormats.h"

#include <QLocale>
#include <QPainter>
#include <QTime>

#include <algorithm>
#include <cmath>

namespace {

// The frame's reach above and below the title's text.
constexpr qreal FrameRise = 2;
// How far a frame's line and its look reach past its rectangle.
constexpr qreal FrameLineReach = 4;
// The shadow falls this much lower than the event asks, as it always has.
constexpr qreal ShadowExtraDrop = 1;
// The placeholder of the dragged event.
constexpr qreal PlaceholderDash = 3;
constexpr qreal PlaceholderLineWidth = 1.5;

// The locale's short time in one piece: a line breaks neither inside it
// nor between its hour and its "PM".
QString startTimeText(const CalendarDate &start)
{
    const QLocale locale;
    // Seconds become milliseconds for QTime: 14:30 is 52200 seconds, or 52200000 milliseconds.
    // Every plain space of the result is replaced by a no-break space.
    return locale.toString(QTime::fromMSecsSinceStartOfDay(start.secondOfDay() * 1000), shortTimeFormat(locale))
        .replace(u' ', QChar::Nbsp);
}

} // namespace

// The collector is held by plain pointer and has to outlive this object; null means that nothing
// is cast.
CellGridEventFrames::CellGridEventFrames(CellGrid &grid, CellGridEventShadows *shadows)
    : m_grid(grid)
    , m_shadows(shadows)
{
}

bool CellGridEventFrames::isEventBeingEdited(const Event &event) const
{
    return m_grid.isEventBeingEdited(event);
}

EventTitleText CellGridEventFrames::titleOfEvent(const Event &event, const CalendarDate &date) const
{
    AttributedString title = event.titleAttributedString();
    const CalendarDate start = event.startDateAndTime();
    // An event that starts at 14:00 on the 3rd and ends on the 5th gets its time on the 3rd only;
    // on the other days the title stays as it is.
    if (!m_grid.showsEventStartTimes() || event.allDay() || !start.isEqualToIgnoringTime(date))
        return {title};
    // The time copies the look of the title's first character. An empty title has no such
    // character to ask, so the time then gets default attributes.
    const AttributedString::Attributes look = title.isEmpty() ? AttributedString::Attributes() : title.attributesAt(0);
    const QString time = startTimeText(start);
    title.insert(0, AttributedString(time + u' ', look));
    // The length covers the time without the space after it: "14:30" gives 5, although 6
    // characters were inserted.
    return {title, int(time.size())};
}

QRectF CellGridEventFrames::frameRectForTitle(const QRectF &titleRect, const QRectF &dateRect) const
{
    QRectF title = titleRect;
    if (title != QRectF()) {
        // QRectF::intersects() is false for a rectangle without width or height, so an event with
        // empty text would lose its frame. A null rectangle is left alone and ends in the null
        // result below.
        if (title.width() == 0)
            title.setWidth(1);
        if (title.height() == 0)
            title.setHeight(1);
    }
    if (!title.intersects(dateRect))
        return {};
    // The day gives the horizontal extent and the text the vertical one: text at y 40 with height
    // 12 gives a frame from 38 with height 16, before the rounding.
    return {halfPoint(dateRect.x()), halfPoint(title.y() - FrameRise), shrunk(dateRect.width()),
            shrunk(title.height() + 2 * FrameRise)};
}

CellDrawingFlags CellGridEventFrames::barEnds(const Event &event, const CalendarDate &fromDate,
                                               const CalendarDate &throughDate)
{
    // A timed event gets the same end flags whatever the dates of its bar.
    if (!event.allDay())
        return EventBarEndFlags;
    CellDrawingFlags ends;
    // An all-day event from the 3rd to the 10th, in a bar from the 6th through the 12th, started
    // earlier, so it gets only the flag for its end.
    if (!event.startDate().isLessThanIgnoringTime(fromDate))
        ends |= CellDrawingFlag::EventStartsInBar;
    if (!event.endDate().isGreaterThanIgnoringTime(throughDate))
        ends |= CellDrawingFlag::EventEndsInBar;
    return ends;
}

QRectF CellGridEventFrames::willDrawTitleForEvent(Event &event, const QRectF &titleRect, const QRectF &imageRect,
                                                   const CalendarDate &fromDate, const CalendarDate &throughDate,
                                                   const QRectF &dateRect, QPainter *painter)
{
    const QRectF frame = frameRectForTitle(titleRect, dateRect);
    // A title outside its day is not cast, painted or recorded.
    if (frame == QRectF())
        return {};
    const CellDrawingFlags ends = barEnds(event, fromDate, throughDate);
    const DisplayStyle *style = event.displayStyle();
    const QPainterPath outline = style ? DisplayStyleDrawing(*style).eventPathInRect(frame, ends)
                                       : ovBezierPathWithRect(frame);
    const bool shows = !isEventBeingEdited(event);
    // A frame laid out over a day number, in a cell too small to keep the
    // two apart, passes round it.
    const QPainterPath numbers = shows ? dayNumbersUnder(frame, fromDate, throughDate) : QPainterPath();
    if (shows && m_shadows && !m_grid.isDraggingEvent(event))
        castShadow(event, style, frame, ends, outline, numbers);
    if (shows && painter) {
        const ScopedPainterState state(*painter);
        painter->setRenderHint(QPainter::Antialiasing);
        // The clip is set before anything is painted, so the placeholder and the picture pass
        // round the numbers as well as the style's bar does.
        leaveOut(*painter, frame, numbers);
        if (m_grid.isDraggingEvent(event))
            drawPlaceholder(*painter, outline);
        else if (style)
            DisplayStyleDrawing(*style).drawForEventInRect(*painter, frame, ends);
        // Stands apart from the choice above, so a dragged event shows its picture over the
        // placeholder. The cast gives null for no image or another kind of image, and nothing is
        // drawn then.
        if (auto *picture = dynamic_cast<CalendarImage *>(event.image()))
            drawPictureInBox(*painter, *picture, event.imageDrawSize(),
                             QRectF(std::floor(imageRect.x()), std::floor(imageRect.y()), imageRect.width(),
                                    imageRect.height()));
    }
    // The whole outline is recorded, without the day numbers cut out of it, and also for an event
    // being edited.
    m_grid.displayRecord().addDisplayedEvent(&event, outline);
    return frame;
}

void CellGridEventFrames::castShadow(const Event &event, const DisplayStyle *style, const QRectF &frame,
                                      CellDrawingFlags ends, const QPainterPath &outline, const QPainterPath &numbers)
{
    // A bar that hides what is under it keeps the shadows off itself; the
    // others, off the inside of the frame's line: a shadow may still meet
    // the line's outer half.
    if (!style || !DisplayStyleDrawing(*style).eventBarHidesWhatIsUnder()) {
        // A line of 1 gives an inset of 0.5, a line of 2 gives 0, and no style gives 1; above 2
        // the inset is negative.
        const qreal inset = 1 - (style ? style->frameThickness() : 0) / 2;
        m_shadows->keepOff(bezierPathInsetByX(outline, inset, inset));
    }
    // Nor on the day numbers it passes round.
    if (!numbers.isEmpty())
        m_shadows->keepOff(numbers);
    // Comes after the calls that keep shadows off, so an event without a shadow of its own is
    // still spared those of its neighbours.
    if (!style || !event.shadowEnabled())
        return;
    const DropShadow shadow(QPointF(event.shadowXOffset(), event.shadowYOffset() + ShadowExtraDrop),
                            event.shadowBlur(), event.shadowColor());
    const DisplayStyleDrawing drawing(*style);
    if (const std::optional<QPainterPath> silhouette = drawing.eventSilhouettePathInRect(frame, ends)) {
        m_shadows->cast(shadow, numbers.isEmpty() ? *silhouette : silhouette->subtracted(numbers));
        return;
    }
    // Used when the style has no single path for its silhouette. The function refers to this
    // call's locals, so it is valid only until castShadow() returns.
    m_shadows->cast(shadow, [&](QPainter &painter) {
        const ScopedPainterState state(painter);
        leaveOut(painter, frame, numbers);
        drawing.drawEventSilhouetteInRect(painter, frame, ends);
    });
}

QPainterPath CellGridEventFrames::dayNumbersUnder(const QRectF &frame, const CalendarDate &fromDate,
                                                  const CalendarDate &throughDate) const
{
    const Region numbers =
        CellGridEventLayout::keptClearOfTitles(m_grid.dayShapeCache().obstaclesFromDate(fromDate, throughDate));
    QPainterPath under;
    // Tested against the frame's reach and not the frame itself: for a frame ending at 50, a
    // number starting at 53 still counts, because the reach goes to 54.
    for (const QRectF &number : numbers.rects())
        if (number.intersects(reachOf(frame)))
            under.addRect(number);
    return under;
}

QRectF CellGridEventFrames::reachOf(const QRectF &frame)
{
    return frame.adjusted(-FrameLineReach, -FrameLineReach, FrameLineReach, FrameLineReach);
}

void CellGridEventFrames::leaveOut(QPainter &painter, const QRectF &frame, const QPainterPath &numbers)
{
    // Without numbers no clip is set at all, so the look is not cut at the frame's reach either.
    if (numbers.isEmpty())
        return;
    QPainterPath kept;
    kept.addRect(reachOf(frame));
    // Intersecting keeps any clip the painter already has. The new clip stays until the caller's
    // saved state is restored.
    painter.setClipPath(kept.subtracted(numbers), Qt::IntersectClip);
}

void CellGridEventFrames::drawPictureInBox(QPainter &painter, CalendarImage &picture, const QSizeF &box,
                                            const QRectF &rect)
{
    // Written as a negated test so that a NaN size also takes this way. A box without a usable
    // size, or one equal to the room, needs no fitting.
    if (!(box.width() > 0 && box.height() > 0) || rect.size() == box) {
        CalendarImagePainter(picture).drawImageInRect(painter, rect);
        return;
    }
    // The tighter side decides: a box of 100 by 50 in a room of 50 by 40 gives the smaller of 0.5
    // and 0.8, so the picture takes 50 by 25.
    const qreal scale = std::min(rect.width() / box.width(), rect.height() / box.height());
    // A room without width or height gives 0, and there is nothing to draw.
    if (!(scale > 0))
        return;
    const ScopedPainterState state(painter);
    // Puts the scaled box's middle on the room's: in the example, with the room at (0, 0), the
    // origin is (25, 20) less (25, 12.5), which is (0, 7.5).
    painter.translate(rect.center() - QPointF(box.width(), box.height()) * scale / 2);
    painter.scale(scale, scale);
    CalendarImagePainter(picture).drawImageInRect(painter, QRectF(QPointF(0, 0), box));
}

void CellGridEventFrames::drawPlaceholder(QPainter &painter, const QPainterPath &outline)
{
    painter.fillPath(outline, Qt::white);
    QPen dashed(QColor(Qt::lightGray), PlaceholderLineWidth);
    // QPen counts dashes in line widths, so 3 points at a width of 1.5 are passed as 2.
    dashed.setDashPattern({PlaceholderDash / PlaceholderLineWidth, PlaceholderDash / PlaceholderLineWidth});
    painter.strokePath(outline, dashed);
}
