/*
 * Puts a title editor over an event where the grid drew it, and makes new events on a day. A
 * request to edit waits for the event loop, then looks the event up among the day's drawn shapes,
 * turns its frame into page coordinates and hands that to the title editing the grid owns. A new
 * event takes the same path when a view is given and the day did not overflow; otherwise the
 * inspector takes over.
 */
#include "grids/GridEventEditing.h"

#include "elements/tokens/PanelServices.h"
#include "elements/tokenviews/OVDateTokenTextView.h"
#include "grids/Grid.h"
#include "grids/GridPoint.h"
#include "grids/mouse/GridPageView.h"
#include "model/Calendar.h"
#include "model/CalendarEvent.h"
#include "platform/values/Clock.h"

#include <QTimer>

#include <algorithm>
#include <memory>

namespace {

// The editor's place inside the event's drawn frame.
constexpr qreal EditorInsetX = 1;
constexpr qreal EditorDrop = 2;

// The event's inspector tab where its title is typed.
constexpr int EventTitleTab = 0;

} // namespace

void GridEventEditing::editTitleOfEvent(ManagedObject *event, const CalendarDate &date, GridPageView &view,
                                        TitleSelection selection)
{
    if (!event)
        return;
    const std::weak_ptr<ManagedObject> grid = m_grid.weak_from_this();
    const std::weak_ptr<ManagedObject> target = event->weak_from_this();
    // The view's object is the timer's context: Qt drops the call once that object is destroyed.
    // The captured `view` reference rests on this, while the grid and the event are held by weak
    // pointers.
    QTimer::singleShot(0, &view.viewObject(), [grid, target, date, &view, selection] {
        const std::shared_ptr<ManagedObject> liveGrid = grid.lock();
        const std::shared_ptr<ManagedObject> liveEvent = target.lock();
        // Another owner can keep a deleted object in memory, so a successful lock is not enough.
        if (!liveGrid || liveGrid->isDeleted() || !liveEvent || liveEvent->isDeleted())
            return;
        // Made anew from the grid, because the instance that queued the call may be gone by now.
        GridEventEditing(static_cast<Grid &>(*liveGrid)).deferredEditTitleOfEvent(liveEvent.get(), date, view, selection);
    });
}

void GridEventEditing::deferredEditTitleOfEvent(ManagedObject *event, const CalendarDate &date, GridPageView &view,
                                                TitleSelection selection)
{
    const GridDayShape *day = m_grid.dayShapes().dayForDate(date);
    auto *editable = dynamic_cast<Event *>(event);
    if (!day || !editable)
        return;
    const QList<GridEventShape> &drawn = day->eventShapes;
    const auto shape = std::find_if(drawn.cbegin(), drawn.cend(), [editable](const GridEventShape &candidate) {
        return candidate.event == editable && !candidate.shape.isEmpty();
    });
    if (shape == drawn.cend())
        return;
    const QRectF bounds = shape->shape.bounds();
    const PagePoint origin = m_grid.convertPointToLayout(GridPoint(bounds.topLeft()));
    // For a frame at page (10.4, 20.4), 80 wide and 12 high, the rectangle starts at (11.4, 22.4)
    // and measures 78 by 12; rounding outward then gives (11, 22), 79 by 13.
    const QSizeF size(bounds.width() - 2 * EditorInsetX, bounds.height());
    // On whole points of the page.
    const QRectF editorRect(QRectF(origin.toPointF() + QPointF(EditorInsetX, EditorDrop), size).toAlignedRect());
    beginTitleEditorInView(view.titleEditorHost(), editorRect, editable, selection);
    m_grid.needsDisplay();
}

OVDateTokenTextView *GridEventEditing::beginTitleEditorInView(TitleEditorHost &host, const QRectF &pageRect,
                                                              TitleEditableObject *object, TitleSelection selection)
{
    ElementTitleEditing &editing = m_grid.titleEditing();
    OVDateTokenTextView *editor = editing.beginTitleEditor(host, pageRect, object, selection);
    if (editor && dynamic_cast<Event *>(object)) {
        editing.letEditorCover();
        editing.letEditorGrow();
        m_grid.needsDisplay();
    }
    return editor;
}

CalendarEvent *GridEventEditing::newCalendarEventOnDate(const CalendarDate &date, GridPageView *view)
{
    Calendar *calendar = m_grid.calendar();
    if (!calendar || date.isNull())
        return nullptr;
    const CalendarDate now = Clock::now();
    // Only the day comes from `date`; its own time is ignored. Asked for at 14:37, the event
    // starts at 14:37 on that day.
    const CalendarDate start(date.yearOfCommonEra(), date.monthOfYear(), date.dayOfMonth(), now.hourOfDay(),
                             now.minuteOfHour());
    const UndoableEdit step = m_grid.undoableEdit("CreateCalendarEventActionName");
    CalendarEvent *event = calendar->newCalendarEventForDate(start, QString(), MoreToCome::No,
                                                             NewEventOption::NoUndoGroup);
    if (!event)
        return nullptr;
    // The overflow record predates the new event. The edit is only queued here, so the selection
    // below is made before the editor opens.
    if (view && !m_grid.displayRecord().didDrawingOverflowForDate(date))
        editTitleOfEvent(event, date, *view, TitleSelection::All);
    else if (PanelServices *inspectors = PanelServices::current())
        inspectors->goToPaneTab(EventInspectorPane, EventTitleTab, InspectorShow::IfVisible);
    // Selected where it is drawn, as after a click: Delete and the
    // contextual menu then act on it, not on the grid.
    m_grid.clearAllSelections();
    m_grid.selectEvent(event, SelectionChange::Replace);
    m_grid.needsDisplay();
    return event;
}
