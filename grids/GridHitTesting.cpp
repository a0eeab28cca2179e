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
    const auto holdsPoint = [&point](const GridEventShape &drawn) {
        return drawn.event && drawn.shape.contains(point);
    };
    const QList<GridEventShape> &events = day.eventShapes;
    const GridEventShape *hit = nullptr;
    if (pick == Pick::FirstDrawn) {
        const auto found = std::find_if(events.cbegin(), events.cend(), holdsPoint);
        hit = found != events.cend() ? &*found : nullptr;
    } else {
        const auto found = std::find_if(events.crbegin(), events.crend(), holdsPoint);
        hit = found != events.crend() ? &*found : nullptr;
    }
    // The cells keep events by identity only: one deleted since is not there.
    ManagedObject *event = hit ? context->registeredObject(static_cast<const ManagedObject *>(hit->event)) : nullptr;
    return event && !event->isDeleted() ? event : nullptr;
}
