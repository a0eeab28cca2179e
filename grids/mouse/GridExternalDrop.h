#pragma once

#include "platform/values/CalendarDate.h"

#include "grids/GridPoint.h"
#include <QRectF>
#include <QString>

class Event;
class Grid;

// Where a picture file dragged from outside over a grid would land.
struct GridExternalDragTarget
{
    enum Kind {
        None = 0,
        // The element itself: its background picture.
        Element = 1,
        Event = 2,
        Day = 3,
        TitleBand = 4,
        DayName = 5,
    };
    Kind kind = None;
    // A day's date.
    CalendarDate date = {};
    // What the drop would fill: an event's frame, a day's cell, the title
    // band or a day-name cell; grid coordinates.
    QRectF rect = {};
    ::Event *event = nullptr;
    // A day name's column.
    int column = 0;
};

// Picture files dropped on a grid from outside: where the pointer is
// decides the target, and the dropped picture becomes the event's, the
// element's background, or the own style's picture of the day, the title
// or the day name (their layout and style made when missing, then the
// layout selected). A file that is no readable picture changes nothing.
class GridExternalDrop
{
public:
    explicit GridExternalDrop(Grid &grid) : m_grid(grid) {}

    GridExternalDragTarget targetAt(const GridPoint &point);
    void dropPicture(const QString &path, const GridExternalDragTarget &target);

private:
    Grid &m_grid;
};
