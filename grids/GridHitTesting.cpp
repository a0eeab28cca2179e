#include "grids/GridHitTesting.h"

#include "grids/Grid.h"
#include "model/Event.h"
#include "platform/store/ManagedObjectContext.h"

#include <algorithm>

const GridDayShape *GridHitTesting::dayAtPoint(Grid &grid, const QPointF &point)
{
    const QList<GridDayShape> &days = grid.dayShapes().days();
    const auto holdsPoint = [&point](const GridDayShape &day) { return day.shape.contains(point); };
    const auto found = std::find_if(days.cbegin(), days.cend(), holdsPoint);
    return found != days.cend() ? &*found : nullptr;
}

CalendarDate GridHitTesting::dateForPoint(Grid &grid, const QPointF &point)
{
    if (!grid.gridRect().contains(point))
        return {};
    const GridDayShape *day = dayAtPoint(grid, point);
    return day ? day->date : CalendarDate();
}

ManagedObject *GridHitTesting::eventAtPoint(Grid &grid, const QPointF &point, Pick pick)
{
    const GridDayShape *day = dayAtPoint(grid, point);
    return day ? eventInDayAtPoint(grid, *day, point, pick) : nullptr;
}

ManagedObject *GridHitTesting::eventInDayAtPoint(const Grid &grid, const GridDayShape &day, const QPointF &point,
                                                 Pick pick)
{
    const ManagedObjectContext *context = grid.managedObjectContext();
    if (!context)
        return nullptr;
    // The cells keep events by identity only: one deleted since is passed over.
    const auto liveEventAtPoint = [context, &point](const GridEventShape &drawn) -> ManagedObject * {
        if (!drawn.event || !drawn.shape.contains(point))
            return nullptr;
        ManagedObject *event = context->registeredObject(static_cast<const ManagedObject *>(drawn.event));
        return event && !event->isDeleted() ? event : nullptr;
    };
    const QList<GridEventShape> &events = day.eventShapes;
    ManagedObject *found = nullptr;
    if (pick == Pick::FirstDrawn) {
        for (auto drawn = events.cbegin(); !found && drawn != events.cend(); ++drawn)
            found = liveEventAtPoint(*drawn);
    } else {
        for (auto drawn = events.crbegin(); !found && drawn != events.crend(); ++drawn)
            found = liveEventAtPoint(*drawn);
    }
    return found;
}
