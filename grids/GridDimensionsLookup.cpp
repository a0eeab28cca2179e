#include "grids/GridDimensionsLookup.h"

#include "grids/Grid.h"
#include "grids/GridConstants.h"
#include "grids/GridDimensions.h"
#include "platform/store/ManagedObjectContext.h"

#include <QScopedValueRollback>

QList<GridDimensions *> GridDimensionsLookup::records() const
{
    QList<GridDimensions *> records;
    for (ManagedObject *object : m_grid.objectsForKey(IntervalDimensionsKey))
        if (auto *record = dynamic_cast<GridDimensions *>(object))
            records.append(record);
    return records;
}

void GridDimensionsLookup::catalogIntervalDimensions() const
{
    QHash<CalendarDate, GridDimensions *> byDate;
    for (GridDimensions *record : records())
        if (const CalendarDate date = record->date(); !date.isNull())
            byDate.insert(date, record);
    m_byDate = std::move(byDate);
}

const QHash<CalendarDate, GridDimensions *> &GridDimensionsLookup::dimensionsByDate() const
{
    if (!m_byDate)
        catalogIntervalDimensions();
    return *m_byDate;
}

GridDimensions *GridDimensionsLookup::existingRecordForDate(const CalendarDate &date) const
{
    return date.isNull() ? nullptr : dimensionsByDate().value(date.beginningOfDay());
}

GridDimensions *GridDimensionsLookup::recordForDate(const CalendarDate &date, WhenMissing missing)
{
    if (date.isNull())
        return nullptr;
    const CalendarDate day = date.beginningOfDay();
    if (GridDimensions *record = existingRecordForDate(day))
        return record;
    if (missing == WhenMissing::AnswerNothing)
        return nullptr;
    auto *record = m_grid.managedObjectContext()->insertNewObject<GridDimensions>(GridDimensionsEntity);
    if (!record)
        return nullptr;
    record->setDate(day);
    add(record);
    return record;
}

void GridDimensionsLookup::add(GridDimensions *dimensions)
{
    const QScopedValueRollback changing(m_changing, true);
    m_grid.addObjectForKey(dimensions, IntervalDimensionsKey);
    if (m_byDate && !dimensions->date().isNull())
        m_byDate->insert(dimensions->date(), dimensions);
}

void GridDimensionsLookup::remove(GridDimensions *dimensions)
{
    const QScopedValueRollback changing(m_changing, true);
    m_grid.removeObjectForKey(dimensions, IntervalDimensionsKey);
    if (m_byDate && m_byDate->value(dimensions->date()) == dimensions)
        m_byDate->remove(dimensions->date());
}
