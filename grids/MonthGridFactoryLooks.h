#pragma once

class CellGrid;
class MonthGrid;

// The built-in looks of a new month grid (which week and day grids share)
// and a new mini calendar: the
// element's fill, frame, corners, spacing, margins and shadow, and the four
// masters' fills, shapes and fonts, from fixed tables. Each is set through
// the attribute setters with neither the grid's nor the styles' own undo
// steps, and the grid is drawn once, afterwards.
class MonthGridFactoryLooks
{
public:
    // A rounded blue gradient with translucent white rounded cells, a
    // shadow and the title on the left.
    static void applyMonthGridLook(CellGrid &grid);
    // A small pale framed gradient with cells showing only their numbers,
    // in 9-point type, without events or days outside the month.
    static void applyMiniCalendarLook(MonthGrid &grid);
};
