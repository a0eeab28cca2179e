#include "grids/GridHitTesting.h"

#include "grids/Grid.h"
#include "model/Event.h"
#include "platform/store/ManagedObjectContext.h"

#include <algorithm>

const GridDayShape *GridHitTesting::dayAtPoint(Grid &grid, const GridPoint &point)
{
    const QList<GridDayShape> &days = grid.dayShapes().days();
    const auto holdsPoint = [&point](const GridDayShape &day) { return day.shape.contains(point.toPointF()); };
    const auto found = std::find_if(days.cbegin(), days.cend(), holdsPoint);
    return found != days.cend() ? &*found : nullptr;
}

CalendarDate GridHitTesting::dateForPoint(Grid &grid, const GridPoint &point)
{
    if (!grid.gridRect().contains(point.toPointF()))
        return {};
    const GridDayShape *day = dayAtPoint(grid, point);
    return day ? day->date : CalendarDate();
}

ManagedObject *GridHitTesting::eventAtPoint(Grid &grid, const GridPoint &point, Pick pick)
{
    const GridDayShape *day = dayAtPoint(grid, point);
    return day ? eventInDayAtPoint(grid, *day, point, pick) : nullptr;
}

GridHitTesting::EventHit GridHitTesting::eventHitInDay(const Grid &grid, const GridDayShape &day,
                                                       const GridPoint &point, Pick pick)
{
    const ManagedObjectContext *context = grid.managedObjectContext();
    if (!context)
        return {};
    // The cells keep events by identity only: one deleted since is passed over.
    const auto liveEventAtPoint = [context, &point](const GridEventShape &drawn) -> EventHit {
        if (!drawn.event || !drawn.shape.contains(point.toPointF()))
            return {};
        ManagedObject *event = context->registeredObject(static_cast<const ManagedObject *>(drawn.event));
        return event && !event->isDeleted() ? EventHit{&drawn, event} : EventHit{};
    };
    const QList<GridEventShape> &events = day.eventShapes;
    EventHit hit;
    if (pick == Pick::FirstDrawn) {
        for (auto drawn = events.cbegin(); !hit.event && drawn != events.cend(); ++drawn)
            hit = liveEventAtPoint(*drawn);
    } else {
        for (auto drawn = events.crbegin(); !hit.event && drawn != events.crend(); ++drawn)
            hit = liveEventAtPoint(*drawn);
    }
    return hit;
}
