#pragma once

#include <QFlags>

// What a display style is asked to draw in a rectangle. Documents never store
// these, but the values are the grid's long-standing ones, so keep them.
enum class CellDrawingFlag : unsigned {
    // The date lies inside the grid's interval (its month).
    InInterval = 0x1,
    // The date lies outside the interval and the grid shows such days.
    ShownOutOfInterval = 0x2,
    // Fill, picture and frame only, never the day number.
    ShapeOnly = 0x4,
    // The rectangle is an event's bar: drawn with the bar's outline, no picture.
    EventBar = 0x8,
    // The event starts in this bar: its MinX end is rounded.
    EventStartsInBar = 0x10,
    // The event ends in this bar: its MaxX end is rounded.
    EventEndsInBar = 0x20,
};
Q_DECLARE_FLAGS(CellDrawingFlags, CellDrawingFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(CellDrawingFlags)

// A day cell whose date is drawn at all, in its interval or beside it.
inline constexpr CellDrawingFlags ShownDayFlags = CellDrawingFlags(CellDrawingFlag::InInterval)
    | CellDrawingFlag::ShownOutOfInterval;
// The ends of an event bar.
inline constexpr CellDrawingFlags EventBarEndFlags = CellDrawingFlags(CellDrawingFlag::EventStartsInBar)
    | CellDrawingFlag::EventEndsInBar;
