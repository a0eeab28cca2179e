#pragma once

class DisplayItem;

// The kinds of element the window's commands make, by the tags their menu
// and toolbar items carry.
enum class ElementType {
    EventElement = 1,
    MonthGrid = 2,
    WeekGrid = 3,
    DayGrid = 4,
    Note = 5,
    MiniCalendars = 6,
    Picture = 7,
    NewEvent = 100,
};

// Whether `item` is an element of `type` as the page tells them apart: month
// grids from mini calendars by their grid type, notes from pictures by their
// note type. The other types match nothing.
bool isElementOfType(const DisplayItem &item, ElementType type);
