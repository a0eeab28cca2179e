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

// The two date columns alike: half the room each, and what one cannot take
// to the other.
template <typename Step>
int evenly(Column &first, Column &second, int room, int Column::*limit, Step step)
{
    const int half = room / 2;
    const int unusedByFirst = step(first, room - half, first.*limit);
    const int left = step(second, half + unusedByFirst, second.*limit);
    return step(first, left, first.*limit);
}

} // namespace

void EventColumnWidths::share(int extra)
{
    if (extra > 0) {
        int room = widenTowards(title, extra, title.wanted);
        room = evenly(start, end, room, &Column::wanted, widenTowards);
        title.width += room;
        return;
    }
    int room = narrowTowards(title, -extra, title.wanted);
    room = evenly(start, end, room, &Column::wanted, narrowTowards);
    room = evenly(start, end, room, &Column::minimum, narrowTowards);
    narrowTowards(title, room, title.minimum);
}
