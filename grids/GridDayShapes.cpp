#include "grids/GridDayShapes.h"

const GridDayShape *GridDayShapes::dayForDate(const CalendarDate &date) const
{
    if (date.isNull())
        return nullptr;
    const auto found = m_indexByDate.constFind(date.beginningOfDay());
    return found != m_indexByDate.constEnd() ? &m_days.at(found.value()) : nullptr;
}

void GridDayShapes::addEventShape(const CalendarDate &date, const GridEventShape &shape)
{
    if (date.isNull())
        return;
    if (const auto found = m_indexByDate.constFind(date.beginningOfDay()); found != m_indexByDate.constEnd())
        m_days[found.value()].eventShapes.append(shape);
}

void GridDayShapes::clearEventShapes()
{
    for (GridDayShape &day : m_days)
        day.eventShapes.clear();
}

void GridDayShapes::insert(const GridDayShape &shape)
{
    const CalendarDate day = shape.date.beginningOfDay();
    if (const auto found = m_indexByDate.constFind(day); found != m_indexByDate.constEnd()) {
        m_days[found.value()] = shape;
        return;
    }
    m_indexByDate.insert(day, m_days.size());
    m_days.append(shape);
}

void GridDayShapes::invalidate()
{
    if (m_building)
        return;
    m_days.clear();
    m_indexByDate.clear();
}

template<class Part>
Region GridDayShapes::unionFromDate(const CalendarDate &first, const CalendarDate &last, Part part) const
{
    Region region;
    if (first.isNull() || last.isNull())
        return region;
    for (CalendarDate day = first.beginningOfDay(); !day.isGreaterThanIgnoringTime(last); day = day.dateByAddingOneDay())
        if (const GridDayShape *shape = dayForDate(day))
            region = region.united(shape->*part);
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
