#include "grids/GridDayLayoutSets.h"

#include "grids/DayLayout.h"
#include "grids/Grid.h"
#include "grids/GridConstants.h"
#include "grids/GridsLogging.h"
#include "platform/store/ManagedObjectContext.h"

#include <algorithm>
#include <array>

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
    const GridRuntimeFlags::Scope changing = m_grid.runtimeFlags().raised(changingFlag(kind));
    layout->setOwningGrid(kind, &m_grid);
}

void GridDayLayoutSets::remove(GridCellKind kind, DayLayout *layout)
{
    const GridRuntimeFlags::Scope changing = m_grid.runtimeFlags().raised(changingFlag(kind));
    m_grid.removeObjectForKey(layout, layoutsKey(kind));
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
        add(kind, layout);
    }
}
