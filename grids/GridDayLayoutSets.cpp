#include "grids/GridDayLayoutSets.h"

#include "grids/DayLayout.h"
#include "grids/Grid.h"
#include "grids/GridConstants.h"
#include "grids/GridsLogging.h"
#include "model/DisplayStyle.h"
#include "platform/store/ManagedObjectContext.h"

#include <algorithm>

namespace {

GridRuntimeFlags::Flag changingFlag(GridCellKind kind)
{
    static constexpr std::array<GridRuntimeFlags::Flag, 4> flags{
        GridRuntimeFlags::InIntervalLayoutsChanging, GridRuntimeFlags::OutOfIntervalLayoutsChanging,
        GridRuntimeFlags::TitleLayoutsChanging, GridRuntimeFlags::DayNameLayoutsChanging};
    return flags[size_t(kind)];
}

} // namespace

const QString &GridDayLayoutSets::layoutsKey(GridCellKind kind)
{
    static const std::array<QString, 4> keys{QStringLiteral("inIntervalDayLayouts"),
                                             QStringLiteral("outOfIntervalDayLayouts"), QStringLiteral("titleLayouts"),
                                             QStringLiteral("dayNameLayouts")};
    return keys[size_t(kind)];
}

std::optional<GridCellKind> GridDayLayoutSets::kindOfLayoutsKey(const QString &key)
{
    for (GridCellKind kind : AllGridCellKinds)
        if (key == layoutsKey(kind))
            return kind;
    return std::nullopt;
}

QList<DayLayout *> GridDayLayoutSets::layouts(GridCellKind kind) const
{
    QList<DayLayout *> layouts;
    for (ManagedObject *object : m_grid.objectsForKey(layoutsKey(kind)))
        if (auto *layout = dynamic_cast<DayLayout *>(object))
            layouts.append(layout);
    return layouts;
}

bool GridDayLayoutSets::contains(GridCellKind kind, const DayLayout *layout) const
{
    return layout && m_grid.objectsForKey(layoutsKey(kind)).contains(layout);
}

void GridDayLayoutSets::add(GridCellKind kind, DayLayout *layout)
{
    // Taking it out of another set of this grid happens under this set's
    // flag, so those catalogues are kept here too.
    for (GridCellKind other : AllGridCellKinds)
        if (other != kind)
            unfile(other, layout);
    {
        const GridRuntimeFlags::Scope changing = m_grid.runtimeFlags().raised(changingFlag(kind));
        layout->setOwningGrid(kind, &m_grid);
    }
    file(kind, layout);
}

void GridDayLayoutSets::remove(GridCellKind kind, DayLayout *layout)
{
    {
        const GridRuntimeFlags::Scope changing = m_grid.runtimeFlags().raised(changingFlag(kind));
        m_grid.removeObjectForKey(layout, layoutsKey(kind));
    }
    unfile(kind, layout);
}

void GridDayLayoutSets::file(GridCellKind kind, DayLayout *layout) const
{
    auto &catalogue = m_byDate[size_t(kind)];
    if (const CalendarDate day = layout->date(); catalogue && !day.isNull())
        catalogue->insert(day, layout);
}

void GridDayLayoutSets::unfile(GridCellKind kind, const DayLayout *layout)
{
    auto &catalogue = m_byDate[size_t(kind)];
    if (const CalendarDate day = layout->date(); catalogue && catalogue->value(day) == layout)
        catalogue->remove(day);
}

const QHash<CalendarDate, DayLayout *> &GridDayLayoutSets::layoutsByDate(GridCellKind kind) const
{
    auto &catalogue = m_byDate[size_t(kind)];
    if (!catalogue) {
        catalogue.emplace();
        for (DayLayout *layout : layouts(kind))
            file(kind, layout);
    }
    return *catalogue;
}

void GridDayLayoutSets::clearCatalogues()
{
    for (auto &catalogue : m_byDate)
        catalogue.reset();
}

DayLayout *GridDayLayoutSets::layoutForDate(GridCellKind kind, const CalendarDate &date, WhenMissing missing,
                                            WhenStyleless styleless)
{
    if (date.isNull())
        return nullptr;
    const CalendarDate day = date.beginningOfDay();
    DayLayout *layout = existingLayoutForDate(kind, day);
    if (!layout && missing == WhenMissing::Create) {
        layout = m_grid.managedObjectContext()->insertNewObject<DayLayout>(DayLayoutEntity);
        if (!layout)
            return nullptr;
        layout->setDate(day);
        add(kind, layout);
    }
    if (layout && !layout->displayStyle() && styleless == WhenStyleless::CopyMaster) {
        if (const DisplayStyle *master = m_grid.masterStyles().master(kind))
            layout->setDisplayStyleFromDictionary(master->dictionaryRepresentation());
    }
    return layout;
}

DayLayout *GridDayLayoutSets::existingLayoutForDate(GridCellKind kind, const CalendarDate &date) const
{
    return date.isNull() ? nullptr : layoutsByDate(kind).value(date.beginningOfDay());
}

QVariantList GridDayLayoutSets::representations(GridCellKind kind) const
{
    QList<DayLayout *> sorted = layouts(kind);
    std::sort(sorted.begin(), sorted.end(),
              [](const DayLayout *a, const DayLayout *b) { return a->dateString() < b->dateString(); });
    QVariantList list;
    for (const DayLayout *layout : sorted)
        list.append(layout->dictionaryRepresentation());
    return list;
}

void GridDayLayoutSets::read(GridCellKind kind, const QVariantList &entries)
{
    ManagedObjectContext *context = m_grid.managedObjectContext();
    for (const QVariant &entry : entries) {
        if (entry.typeId() != QMetaType::QVariantMap) {
            qCWarning(gridsLog, "Grid::setRelationshipsFromDictionaryRep: a day layout that is no dictionary; skipped");
            continue;
        }
        auto *layout = context->insertNewObject<DayLayout>(DayLayoutEntity);
        if (!layout)
            continue;
        layout->setFromDictionaryRepresentation(entry.toMap());
        if (layout->date().isNull()) {
            qCWarning(gridsLog, "Grid::setRelationshipsFromDictionaryRep: a day layout whose date \"%s\" does not read; "
                                "skipped",
                      qPrintable(layout->dateString()));
            context->deleteObject(layout);
            continue;
        }
        add(kind, layout);
    }
}
