/*
 * Carries an event from one day to another in steps. Each dragTo past the threshold works out the
 * target day, stores it and shows it through the grid's shared EventDragFeedback and the view's
 * cursor; released then acts on the last stored target and does not look at the pointer again. The
 * destructor takes the feedback and cursor away, so it cleans up whether or not the event was
 * dropped.
 */
#include "grids/mouse/CellGridEventDrag.h"

#include "elements/items/UndoableEdit.h"
#include "grids/CellGrid.h"
#include "grids/mouse/GridDragDriver.h"
#include "grids/mouse/GridMouseEvent.h"
#include "grids/mouse/GridPageView.h"
#include "model/Event.h"
#include "model/ModelConstants.h"
#include "model/OVManagedObjectContext.h"

namespace {

// Borrows the modifier test of GridMouseEvent; the point and click count only fill the structure
// and play no part in the answer.
bool optionOnly(Qt::KeyboardModifiers modifiers)
{
    return GridMouseEvent{PagePoint(), modifiers, 1}.hasOnly(Qt::AltModifier);
}

} // namespace

// The grid and event are held by shared pointers and so outlive the drag. The view is only
// referenced and must still exist when the destructor resets its cursor.
CellGridEventDrag::CellGridEventDrag(CellGrid &grid, GridPageView &view, Event &event,
                                       const CalendarDate &startDay, const QSizeF &startDaySize,
                                       const GridPoint &pressPoint)
    : m_grid(std::static_pointer_cast<CellGrid>(grid.shared_from_this()))
    , m_view(view)
    , m_event(std::static_pointer_cast<Event>(event.shared_from_this()))
    , m_startDay(startDay)
    , m_startDaySize(startDaySize)
    , m_threshold(grid, pressPoint)
{
}

CellGridEventDrag::~CellGridEventDrag()
{
    m_view.unsetCursor();
    // A press that never passed the threshold set no feedback, so it ends without a repaint.
    if (m_grid->eventDragFeedback().isActive()) {
        m_grid->eventDragFeedback().clear();
        m_grid->needsDisplay();
    }
}

void CellGridEventDrag::dragTo(const PagePoint &pagePoint, DragInfoTip &)
{
    const GridPoint point = m_grid->convertPointFromLayout(pagePoint);
    if (!m_threshold.passedAt(point))
        return;
    m_target = targetAt(point);
    EventDragFeedback &feedback = m_grid->eventDragFeedback();
    // Must be read before draggingEvent is set below. It makes the picture of the event once per
    // drag rather than at each step.
    const bool firstStep = !feedback.draggingEvent;
    feedback.draggingEventInDate = m_target;
    feedback.dragPoint = pagePoint;
    if (firstStep) {
        feedback.draggingEvent = m_event.get();
        feedback.setDraggedEvent(m_event.get(), m_startDaySize);
        // The event turns into its placeholder in its own day.
        m_grid->needsDisplay();
    } else {
        m_grid->redraw().needsCacheRedisplay();
    }
    // The modifiers are read afresh at each step, so pressing or letting go of option changes the
    // cursor at the next movement.
    if (m_target.isNull())
        m_view.setCursor(Qt::ForbiddenCursor);
    else if (optionOnly(m_view.gridDragDriver().modifiers()))
        m_view.setCursor(Qt::DragCopyCursor);
    else
        m_view.setCursor(Qt::ArrowCursor);
}

void CellGridEventDrag::released(Qt::KeyboardModifiers modifiers)
{
    // A drag that comes back to its starting day has a null target by then, so letting go there
    // changes nothing even though the threshold was passed.
    if (!m_threshold.passed() || m_target.isNull())
        return;
    if (optionOnly(modifiers))
        copyTo(m_target);
    else
        moveTo(m_target);
}

CalendarDate CellGridEventDrag::targetAt(const GridPoint &point)
{
    const CalendarDate day = m_grid->dateForPoint(point);
    // The time of day is ignored: 09:00 and 17:00 on the starting day both count as that day and
    // give no target.
    if (day.isNull() || day.isEqualToIgnoringTime(m_startDay))
        return {};
    if (!m_grid->showNonIntervalDays() && !m_grid->dateInInterval(day))
        return {};
    return day;
}

void CellGridEventDrag::moveTo(const CalendarDate &day)
{
    const UndoableEdit step(*m_event, "EventStartDateActionName");
    m_event->setStartDate(day);
}

void CellGridEventDrag::copyTo(const CalendarDate &day)
{
    // The copy is built from the event's dictionary form, with the entity name put in before the
    // insertion, and goes into the same managed object context as the event.
    QVariantMap form = m_event->dictionaryRepresentation();
    form.insert(EntityNameKey, CalendarEventEntity);
    Event *copy = nullptr;
    {
        // The inner block ends the undo step before the selection changes. The new date is set
        // inside it, so one undo takes back both the insertion and the date.
        const UndoableEdit step(*m_event, "CreateCalendarEventActionName");
        copy = Event::insertFromDictionaryRepresentation(
            form, dynamic_cast<OVManagedObjectContext *>(m_event->managedObjectContext()));
        if (copy)
            copy->setStartDate(day);
    }
    if (copy)
        m_grid->selectEvent(copy, SelectionChange::Replace);
}
