#pragma once

#include <functional>

// How the event list's three columns share a change of the list's width.
// More room goes first to the two date columns, evenly, until each shows its
// short form with the time, then to the title until its longest text fits,
// then to the dates again until each shows its longest form (the full date
// with the time), then to the title. Less room is taken back in the opposite
// order, never below a column's minimum; what still does not fit scrolls. So
// the dates stay readable before the title grows past what it needs.
struct EventColumnWidths
{
    struct Column
    {
        int width = 0;
        // Where its longest content fits, or the bound asked with when that
        // is less: a column narrower than its content gives up no room and
        // takes all it is offered, which the first cell wider than the bound
        // tells without measuring the others.
        std::function<int(int bound)> wanted;
        int minimum = 0;
        // The same for its content's shortest readable form (a date's short
        // form with its time); none for a column that has no shorter form.
        std::function<int(int bound)> readable = {};
    };

    Column title;
    Column start;
    Column end;

    // Grows (or, below 0, shrinks) the columns by `extra` pixels in all.
    void share(int extra);
};
