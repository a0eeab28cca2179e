#include "grids/GridDayShapes.h"

void GridDayShapes::insert(const GridDayShape &shape)
{
    m_shapes.insert(shape.date.beginningOfDay(), shape);
}

void GridDayShapes::invalidate()
{
    if (!m_building)
        m_shapes.clear();
}

template<class Part>
Region GridDayShapes::unionFromDate(const CalendarDate &first, const CalendarDate &last, Part part) const
{
    Region region;
    if (first.isNull() || last.isNull())
        return region;
    for (CalendarDate day = first.beginningOfDay(); !day.isGreaterThanIgnoringTime(last); day = day.dateByAddingOneDay()) {
        const auto found = m_shapes.constFind(day);
        if (found != m_shapes.constEnd())
            region = region.united(found.value().*part);
    }
    return region;
}

Region GridDayShapes::shapeFromDate(const CalendarDate &first, const CalendarDate &last) const
{
    return unionFromDate(first, last, &GridDayShape::shape);
}

Region GridDayShapes::obstaclesFromDate(const CalendarDate &first, const CalendarDate &last) const
{
    return unionFromDate(first, last, &GridDayShape::obstacles);
}
