#include "grids/GridAppearance.h"

#include "grids/Grid.h"
#include "grids/GridsLogging.h"
#include "model/Calendar.h"
#include "platform/archive/Archive.h"
#include "platform/store/ManagedObjectContext.h"

std::optional<QVariantMap> GridAppearance::savedDefaultAppearance(const Grid &grid)
{
    const Calendar *calendar = grid.calendar();
    if (!calendar)
        return std::nullopt;
    QByteArray data;
    if (grid.gridType() == Grid::MonthGridType)
        data = calendar->defaultMonthGridAppearanceData();
    else if (grid.gridType() == Grid::MiniCalendarType)
        data = calendar->defaultMiniCalendarAppearanceData();
    if (data.isEmpty())
        return std::nullopt;
    const std::optional<QVariant> appearance = Archive::decode(data);
    if (!appearance || appearance->typeId() != QMetaType::QVariantMap) {
        qCWarning(gridsLog, "Grid: the saved default look of grid type %d does not read back; ignored", grid.gridType());
        return std::nullopt;
    }
    return appearance->toMap();
}

void GridAppearance::setupAppearanceAfterInsert(Grid &grid)
{
    const auto noOwnUndo = grid.suppressingCustomUndoReg();
    grid.setFactoryAppearance();
    if (const std::optional<QVariantMap> appearance = savedDefaultAppearance(grid))
        grid.setAppearanceFromDictionaryRepresentation(*appearance);
}

void GridAppearance::restoreToDefaultAppearance(Grid &grid)
{
    ManagedObjectContext *context = grid.managedObjectContext();
    context->processPendingChanges();
    {
        const auto noOwnUndo = grid.suppressingCustomUndoReg();
        if (const std::optional<QVariantMap> appearance = savedDefaultAppearance(grid))
            grid.setAppearanceFromDictionaryRepresentation(*appearance);
        else
            grid.setFactoryAppearance();
    }
    context->processPendingChanges();
}
