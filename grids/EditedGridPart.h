#pragma once

#include "model/GridCellKind.h"

#include <QList>

#include <functional>

// The part of the selected grids that the grid and day inspectors edit: the
// selected days, or the cells of one or more kinds, either of the whole
// calendar (the masters) or of the current page only. The inspectors keep
// it; the grids ask it of the source they install.
class EditedGridPart
{
public:
    enum Code {
        SelectedDays = -1,
        // The whole calendar: the masters of the kinds.
        AllCells = 0,
        AllDays = 1,
        InIntervalDays = 2,
        OutOfIntervalDays = 3,
        Title = 4,
        DayNames = 5,
        // The same kinds on the current page only.
        PageAllCells = 100,
        PageAllDays = 101,
        PageInIntervalDays = 102,
        PageOutOfIntervalDays = 103,
        PageTitle = 104,
        PageDayNames = 105,
    };

    // The kinds a whole-calendar or current-page code covers, in the order
    // in-interval, out-of-interval, title, day names; none for any other.
    static QList<GridCellKind> kinds(int part);
    static bool isPage(int part) { return part >= PageAllCells && part <= PageDayNames; }
    static bool isCalendar(int part) { return part >= AllCells && part <= DayNames; }

    // What the front inspector edits; in-interval days while no inspector
    // has installed its source.
    using Source = std::function<int()>;
    static int current();
    // Answers the source it replaces (empty for the default).
    static Source setSource(Source source);

    // A fixed part for the length of a scope (the inspectors' stand-in in
    // tests and scripted edits).
    class [[nodiscard]] Scope
    {
    public:
        explicit Scope(int part);
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        Source m_previous;
    };
};
