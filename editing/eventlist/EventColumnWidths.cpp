#include "editing/eventlist/EventColumnWidths.h"

#include <algorithm>

namespace {

using Column = EventColumnWidths::Column;

// Widens the column towards `limit` by at most `room`; answers the room left.
int widenTowards(Column &column, int room, int limit)
{
    const int taken = std::clamp(limit - column.width, 0, room);
    column.width += taken;
    return room - taken;
}

// Narrows the column towards `limit` by at most `room`; answers the room
// still to be found.
int narrowTowards(Column &column, int room, int limit)
{
    const int given = std::clamp(column.width - std::max(limit, column.minimum), 0, room);
    column.width -= given;
    return room - given;
}

// Its content is asked for no more than the step can use: all the room
// once it reaches the widened width, none once it reaches the present one.
int widenTowardsWanted(Column &column, int room)
{
    return widenTowards(column, room, column.wanted(column.width + room));
}

int narrowTowardsWanted(Column &column, int room)
{
    return narrowTowards(column, room, column.wanted(column.width));
}

// A column without a shorter form reads at its minimum.
int widenTowardsReadable(Column &column, int room)
{
    return column.readable ? widenTowards(column, room, column.readable(column.width + room)) : room;
}

int narrowTowardsReadable(Column &column, int room)
{
    return narrowTowards(column, room, column.readable ? column.readable(column.width) : column.minimum);
}

int narrowTowardsMinimum(Column &column, int room)
{
    return narrowTowards(column, room, column.minimum);
}

// The two date columns alike: half the room each, and what one cannot take
// to the other. A column given no room is not asked for its content.
int evenly(Column &first, Column &second, int room, int (*step)(Column &, int))
{
    const auto stepWithin = [step](Column &column, int within) { return within == 0 ? 0 : step(column, within); };
    const int half = room / 2;
    const int unusedByFirst = stepWithin(first, room - half);
    const int left = stepWithin(second, half + unusedByFirst);
    return stepWithin(first, left);
}

} // namespace

void EventColumnWidths::share(int extra)
{
    if (extra > 0) {
        int room = evenly(start, end, extra, widenTowardsReadable);
        room = room == 0 ? 0 : widenTowardsWanted(title, room);
        room = evenly(start, end, room, widenTowardsWanted);
        title.width += room;
        return;
    }
    if (extra == 0)
        return;
    int room = narrowTowardsWanted(title, -extra);
    room = evenly(start, end, room, narrowTowardsWanted);
    room = evenly(start, end, room, narrowTowardsReadable);
    room = room == 0 ? 0 : narrowTowardsMinimum(title, room);
    evenly(start, end, room, narrowTowardsMinimum);
}
