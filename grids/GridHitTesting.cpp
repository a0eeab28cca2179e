#include "grids/GridHitTesting.h"

#include "grids/Grid.h"
#include "model/Event.h"
#include "platform/store/ManagedObjectContext.h"

#include <algorithm>

namespace {

const GridDayShape *cellAt(Grid &grid, const QPointF &point)
{
    for (const GridDayShape &cell : grid.dayShapes().days())
        if (cell.shape.contains(point))
            return &cell;
    return nullptr;
}

} // namespace

CalendarDate GridHitTesting::dateForPoint(Grid &grid, const QPointF &point)
{
    if (!grid.gridRect().contains(point))
        return {};
    const GridDayShape *cell = cellAt(grid, point);
    return cell ? cell->date : CalendarDate();
}

ManagedObject *GridHitTesting::eventAtPoint(Grid &grid, const QPointF &point)
{
    const ManagedObjectContext *context = grid.managedObjectContext();
    if (!context || !cellAt(grid, point))
        return nullptr;
    const GridDisplayRecord &drawn = grid.displayRecord();
    for (const Event *event : drawn.displayedEvents()) {
        const QList<QPainterPath> outlines = drawn.displayedEventPaths(event);
        const auto holdsPoint = [&point](const QPainterPath &outline) { return outline.contains(point); };
        if (std::none_of(outlines.begin(), outlines.end(), holdsPoint))
            continue;
        // The record keeps events by identity only.
        ManagedObject *live = context->registeredObject(static_cast<const ManagedObject *>(event));
        if (live && !live->isDeleted())
            return live;
    }
    return nullptr;
}
