#include "grids/GridPageChange.h"

#include "grids/DayLayout.h"
#include "grids/Grid.h"
#include "platform/store/ManagedObjectContext.h"

GridPageChange::Held::Held(ElementRedraw &redraw)
    : noRequests(redraw.suppressingNeedsDisplay())
    , noDrawing(redraw.suppressingDrawing())
{
}

void GridPageChange::forEachPageLayout(const std::function<void(GridCellKind, const CalendarDate &)> &visit) const
{
    const CalendarDate start = m_grid.gridDrawingStartDate();
    const CalendarDate end = m_grid.gridDrawingEndDate();
    if (start.isNull() || end.isNull())
        return;
    visit(GridCellKind::Title, start);
    const GridWeekDayCatalogue &columns = m_grid.weekDayCatalogue();
    for (int column = 0; column < columns.dayCount(); ++column)
        visit(GridCellKind::DayName, columns.dateOfColumn(column, start));
    for (CalendarDate date = start.beginningOfDay(); !date.isNull() && date.isLessThanOrEqualToIgnoringTime(end);
         date = date.dateByAddingOneDay())
        visit(m_grid.dateInInterval(date) ? GridCellKind::InInterval : GridCellKind::OutOfInterval, date);
}

void GridPageChange::prePageChange()
{
    m_held.emplace(m_grid.redraw());
    m_grid.selection().clear();
    ManagedObjectContext *context = m_grid.managedObjectContext();
    forEachPageLayout([this, context](GridCellKind kind, const CalendarDate &date) {
        DayLayout *layout = m_grid.dayLayouts().layoutsByDate(kind).value(date.beginningOfDay());
        if (!layout || layout->displayStyle())
            return;
        m_grid.dayLayouts().remove(kind, layout);
        context->deleteObject(layout);
    });
}

void GridPageChange::postPageChange()
{
    forEachPageLayout([this](GridCellKind kind, const CalendarDate &date) {
        m_grid.dayLayouts().layoutForDate(kind, date, WhenMissing::Create, WhenStyleless::LeaveStyleless);
    });
    m_held.reset();
    m_grid.needsDisplay();
}
