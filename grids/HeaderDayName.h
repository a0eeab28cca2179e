#pragma once

#include "platform/text/AttributedString.h"

#include <QList>

// One day-name cell of a grid's header: the grid's own name for its week
// day (0 Sunday ... 6) in the cell's look, and the width it has.
struct HeaderDayName
{
    AttributedString name;
    int dayOfWeek = 0;
    qreal width = 0;
};

// What the header's cells show, one for each: the grid's own names where
// every one fits its cell in its font; else, when they are the locale's
// names for the days, the shorter forms the locale gives, abbreviated, then
// narrow, the first of them that every cell has room for, so that the
// header reads alike, and the narrow ones where none does. What does not fit
// the text system shortens (as it does names of the user's own, which are
// never swapped for the locale's). Each in its cell's look; the grid's names
// stay as the user chose them.
QList<AttributedString> headerDayNames(const QList<HeaderDayName> &cells);
