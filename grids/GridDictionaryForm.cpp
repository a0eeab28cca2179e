#include "grids/GridDictionaryForm.h"

#include "grids/Grid.h"
#include "grids/GridConstants.h"
#include "grids/GridDimensions.h"
#include "grids/GridsLogging.h"
#include "model/DisplayStyle.h"

#include <algorithm>
#include <optional>

namespace {

// The entry when it has the type, nothing (and a log line) when it has another.
std::optional<QVariant> entryOfType(const QVariantMap &relationships, const QString &key, QMetaType::Type type)
{
    const QVariant entry = relationships.value(key);
    if (!entry.isValid())
        return std::nullopt;
    if (entry.typeId() != type) {
        qCWarning(gridsLog, "Grid::setRelationshipsFromDictionaryRep: \"%s\" is a %s; ignored", qPrintable(key),
                  entry.typeName());
        return std::nullopt;
    }
    return entry;
}

} // namespace

QVariantMap GridDictionaryForm::relationships(const Grid &grid, GridDictionaryScope scope)
{
    const bool full = scope == GridDictionaryScope::Full;
    QVariantMap relationships;
    if (full) {
        for (GridCellKind kind : AllGridCellKinds)
            relationships.insert(GridDayLayoutSets::layoutsKey(kind), grid.dayLayouts().representations(kind));
    }
    relationships.insert(DaysKey, grid.weekDays().representations());
    if (const GridDimensions *columns = grid.calendarDimensions())
        relationships.insert(CalendarDimensionsKey, columns->dictionaryRepresentation());
    if (full) {
        QList<GridDimensions *> rows = grid.internal_intervalDimensions();
        std::sort(rows.begin(), rows.end(),
                  [](const GridDimensions *a, const GridDimensions *b) { return a->date() < b->date(); });
        QVariantList list;
        for (const GridDimensions *row : rows)
            list.append(row->dictionaryRepresentation());
        relationships.insert(IntervalDimensionsKey, list);
    }
    for (GridCellKind kind : AllGridCellKinds)
        if (const DisplayStyle *master = grid.masterStyles().master(kind))
            relationships.insert(GridMasterStyles::masterKey(kind), master->dictionaryRepresentation());
    return relationships;
}

void GridDictionaryForm::readRelationships(Grid &grid, const QVariantMap &relationships)
{
    for (GridCellKind kind : AllGridCellKinds)
        if (const auto master = entryOfType(relationships, GridMasterStyles::masterKey(kind), QMetaType::QVariantMap))
            grid.masterStyles().readMaster(kind, master->toMap());
    if (const auto days = entryOfType(relationships, DaysKey, QMetaType::QVariantList))
        grid.weekDays().replace(days->toList());
    if (const auto columns = entryOfType(relationships, CalendarDimensionsKey, QMetaType::QVariantMap)) {
        if (GridDimensions *own = grid.calendarDimensions())
            own->setFromDictionaryRepresentation(columns->toMap());
    }
    if (const auto rows = entryOfType(relationships, IntervalDimensionsKey, QMetaType::QVariantList))
        readIntervalDimensions(grid, rows->toList());
    for (GridCellKind kind : AllGridCellKinds)
        if (const auto layouts = entryOfType(relationships, GridDayLayoutSets::layoutsKey(kind), QMetaType::QVariantList))
            grid.dayLayouts().read(kind, layouts->toList());
}

void GridDictionaryForm::readIntervalDimensions(Grid &grid, const QVariantList &entries)
{
    for (const QVariant &entry : entries) {
        const QVariant date = entry.toMap().value(InternalKey).toMap().value(GridDimensions::keys().date.name());
        // A month's record is kept once: a second entry for it reads into the first.
        GridDimensions *record = date.metaType() == QMetaType::fromType<CalendarDate>()
                                     ? grid.intervalDimensionsForDate(date.value<CalendarDate>())
                                     : nullptr;
        if (!record) {
            qCWarning(gridsLog, "Grid::setRelationshipsFromDictionaryRep: a month's sizes without their month; skipped");
            continue;
        }
        record->setFromDictionaryRepresentation(entry.toMap());
    }
}
