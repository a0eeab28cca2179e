/*
 * Turns presses on a day-cell grid into selections, title editing or drags. The click handlers
 * first convert the page point to the grid's own space; hitAt then finds the day, and within it
 * the event, for both the early claim and the event click. The claim in willHandleEvent changes
 * nothing, while the two didClick methods change the selection and answer whether the press was
 * used. Selected days and selected events exclude each other here: choosing one kind clears the
 * other. Drags are handed to the view's GridDragDriver, which receives a new drag object.
 */
#include "grids/mouse/CellGridClicks.h"

#include "elements/items/ElementTitleEditing.h"
#include "grids/DayLayout.h"
#include "grids/GridDaySelection.h"
#include "grids/GridHitTesting.h"
#include "grids/CellGrid.h"
#include "grids/mouse/EventPictureSlide.h"
#include "grids/mouse/GridDragDriver.h"
#include "grids/mouse/GridMouseEvent.h"
#include "grids/mouse/GridPageView.h"
#include "grids/mouse/CellGridEventDrag.h"
#include "model/Event.h"

CellGridClicks::Hit CellGridClicks::hitAt(const GridPoint &point)
{
    Hit hit;
    hit.day = GridHitTesting::dayAtPoint(m_grid, point);
    // Without a day there is nothing to search for events, so shape and event stay null along with
    // day.
    if (!hit.day)
        return hit;
    const GridHitTesting::EventHit found =
        GridHitTesting::eventHitInDay(m_grid, *hit.day, point, GridHitTesting::Pick::FirstDrawn);
    hit.shape = found.shape;
    // An object found that is no Event leaves the event null while the shape may still be set, so
    // callers test the event before they use the shape.
    hit.event = dynamic_cast<Event *>(found.event);
    return hit;
}

bool CellGridClicks::willHandleEvent(const GridMouseEvent &event)
{
    if (event.clickCount != 1 || !event.hasNoModifier())
        return false;
    const Hit hit = hitAt(m_grid.convertPointFromLayout(event.pagePoint));
    if (!hit.day)
        return false;
    // Asking must not create a layout: a press that is only being tested leaves the document as it
    // was.
    DayLayout *layout = m_grid.dayLayoutForDate(hit.day->date, WhenMissing::AnswerNothing);
    return GridDaySelection(m_grid).isSelectedDayLayout(layout) || hit.event;
}

// Tries the title band first, then the day names, and ends in one shared selection step. False
// means the point lies on neither band; true can also mean that the press only cleared the
// selections.
bool CellGridClicks::didClickBandWithEvent(const GridMouseEvent &event, GridPageView &view)
{
    const QPointF point = m_grid.convertPointFromLayout(event.pagePoint).toPointF();
    DayLayout *layout = nullptr;
    if (m_grid.monthGridTitleRect().contains(point)) {
        if (event.clickCount == 2) {
            editTitle(view);
            return true;
        }
        layout = m_grid.titleLayoutForDate(m_grid.gridDrawingStartDate(), WhenMissing::Create,
                                           WhenStyleless::LeaveStyleless);
    } else if (m_grid.showDayNames()) {
        const QList<QRectF> cells = m_grid.monthGridDayNameRects();
        // The first cell stands for the whole row in height. The test is half-open: with top 20
        // and bottom 40, y = 20 is in the band and y = 40 is not.
        const auto inBand = [&point](const QRectF &cell) { return point.y() >= cell.top() && point.y() < cell.bottom(); };
        if (cells.isEmpty() || !inBand(cells.first()))
            return false;
        // A point in the row but in no cell, such as a gap between two columns, leaves the layout
        // null and still counts as a click on the band.
        for (int column = 0; column < cells.size(); ++column)
            if (cells[column].contains(point))
                layout = m_grid.dayNameLayoutForGridDay(column, m_grid.gridDrawingStartDate(), WhenMissing::Create,
                                                        WhenStyleless::LeaveStyleless);
    } else {
        return false;
    }
    if (!layout) {
        m_grid.clearAllSelections();
        return true;
    }
    // Days stay selected; events do not.
    m_grid.clearGridSelectedEvents();
    GridDaySelection days(m_grid);
    if (event.hasOnly(Qt::ControlModifier))
        days.toggleSelectedDayLayout(layout);
    else
        days.setSelectedDayLayout(layout);
    return true;
}

// Opens the title editor in the view's editor host, and lets it grow only when editing did begin.
// The selections are cleared in either case.
void CellGridClicks::editTitle(GridPageView &view)
{
    ElementTitleEditing &editing = m_grid.titleEditing();
    // Held to the end of the method, so it also covers the clearing of the selections after the
    // editor has opened.
    const auto quiet = editing.suppressingEndEditForChange();
    if (m_grid.eventEditing().beginTitleEditorInView(view.titleEditorHost(), m_grid.titleEditorRect(), nullptr,
                                                     TitleSelection::Caret))
        editing.letEditorGrow();
    m_grid.clearAllSelections();
}

// Selects first and then decides on a drag, so a single press can both select an event and start
// moving it. The drag starts only when the event ends up as the sole selection and its title is
// not being edited.
bool CellGridClicks::didClickCalendarEventWithEvent(const GridMouseEvent &event, GridPageView &view)
{
    if (event.clickCount != 1)
        return false;
    const GridPoint point = m_grid.convertPointFromLayout(event.pagePoint);
    const Hit hit = hitAt(point);
    if (!hit.event)
        return false;
    // Read before the selection changes: a press that only now selects the event moves the event,
    // even on its picture. Sliding the picture takes an event that was selected already.
    const bool wasSelected = m_grid.isEventSelected(hit.event);
    const bool onPicture = wasSelected && hit.shape->imageRect.contains(point.toPointF());
    const bool editingItsTitle = m_grid.isEventBeingEdited(*hit.event);
    const bool commandOnly = event.hasOnly(Qt::ControlModifier);
    if (!editingItsTitle) {
        // Events stay selected; days do not.
        m_grid.clearSelectedDays();
        // A command press on a selected event takes it away and ends here, so no drag can start on
        // an event that has just been unselected.
        if (commandOnly && wasSelected) {
            m_grid.unselectEvent(hit.event);
            return true;
        }
        m_grid.selectEvent(hit.event, commandOnly ? SelectionChange::Add : SelectionChange::Replace);
        m_grid.focusUIForEvent();
    }
    const bool only = m_grid.isOnlyEventSelected(hit.event);
    // With the title being edited, the sole selected event answers false and leaves the press to
    // others. With several events selected the answer is true but nothing is dragged, as after a
    // command press that adds a second event.
    if (editingItsTitle || !only)
        return !only;
    const QRectF frame = hit.shape->shape.bounds();
    if (onPicture)
        view.gridDragDriver().start(std::make_unique<EventPictureSlide>(m_grid, *hit.event, frame, point), event);
    else
        view.gridDragDriver().start(std::make_unique<CellGridEventDrag>(m_grid, view, *hit.event, hit.day->date,
                                                                         hit.day->rect.size(), point),
                                    event);
    return true;
}
