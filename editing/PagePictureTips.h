#pragma once

class CalendarView;
class QHelpEvent;

// The page view's tooltip: over an element whose picture does not show (its
// file gone, damaged, no picture at all), it tells which picture and why;
// the element itself only says it has none.
class PagePictureTips
{
public:
    static void show(CalendarView &view, const QHelpEvent &event);
};
