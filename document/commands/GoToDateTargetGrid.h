#pragma once

#include <QList>

class CalendarDate;
class DisplayItem;
class Grid;

// The grid that shows `date` to the user after a jump to it: the frontmost
// selected grid when its interval holds the date; otherwise, front to back
// among the grids whose drawn days include the date, the first whose
// interval holds it, else the last of them. Mini calendars never count.
// Null when no grid qualifies. `frontToBack` are the page's elements.
Grid *targetGridForGoToDate(const QList<DisplayItem *> &frontToBack, const QList<DisplayItem *> &selected,
                            const CalendarDate &date);

// The grid a new event made on `today` goes to: the frontmost selected grid
// when it shows events; otherwise chosen as above among the grids that show
// events. Mini calendars never count.
Grid *targetGridForNewEvent(const QList<DisplayItem *> &frontToBack, const QList<DisplayItem *> &selected,
                            const CalendarDate &today);
