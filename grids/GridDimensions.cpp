#include "grids/GridDimensions.h"

#include "grids/Grid.h"
#include "grids/GridConstants.h"
#include "grids/GridsLogging.h"

namespace {

bool isEdgeIndex(int index)
{
    return index >= 0 && index < GridDimensions::EdgeCount;
}

} // namespace

const GridDimensions::Attributes &GridDimensions::keys()
{
    static const Attributes table;
    return table;
}

std::array<const GridDimensions::Attributes::Edge *, GridDimensions::EdgeCount> GridDimensions::Attributes::columns() const
{
    return {&column0, &column1, &column2, &column3, &column4, &column5, &column6, &column7, &column8, &column9};
}

std::array<const GridDimensions::Attributes::Edge *, GridDimensions::EdgeCount> GridDimensions::Attributes::rows() const
{
    return {&row0, &row1, &row2, &row3, &row4, &row5, &row6, &row7, &row8, &row9};
}

float GridDimensions::column(int index) const
{
    return isEdgeIndex(index) ? value(*keys().columns()[size_t(index)]) : InvalidGridDimensionValue;
}

float GridDimensions::row(int index) const
{
    return isEdgeIndex(index) ? value(*keys().rows()[size_t(index)]) : InvalidGridDimensionValue;
}

void GridDimensions::setColumn(int index, float fraction)
{
    setEdge(keys().columns(), index, fraction);
}

void GridDimensions::setRow(int index, float fraction)
{
    setEdge(keys().rows(), index, fraction);
}

void GridDimensions::setEdge(const std::array<const Attributes::Edge *, EdgeCount> &edges, int index, float fraction)
{
    if (!isEdgeIndex(index)) {
        qCWarning(gridsLog, "GridDimensions::setEdge: no edge %d; nothing set", index);
        return;
    }
    setValue(*edges[size_t(index)], fraction);
    setCustom(true);
}

void GridDimensions::reset()
{
    for (const auto &edges : {keys().rows(), keys().columns()})
        for (const Attributes::Edge *edge : edges)
            setValue(*edge, InvalidGridDimensionValue);
    setCustom(false);
    for (Grid *grid : {intervalGrid(), calendarGrid()})
        if (grid)
            grid->invalidateDayShapes();
}

Grid *GridDimensions::calendarGrid() const
{
    return dynamic_cast<Grid *>(objectForKey(CalendarGridKey));
}

Grid *GridDimensions::intervalGrid() const
{
    return dynamic_cast<Grid *>(objectForKey(IntervalGridKey));
}

Grid *GridDimensions::owningGrid() const
{
    Grid *grid = intervalGrid();
    return grid ? grid : calendarGrid();
}

QVariantMap GridDimensions::dictionaryRepresentation() const
{
    QVariantMap internal = storedValues(AttributeUse::Copied);
    if (date().isNull())
        internal.remove(keys().date.name());
    return {{InternalKey, internal}};
}

void GridDimensions::setFromDictionaryRepresentation(const QVariantMap &dictionary)
{
    takeDictionaryValues(dictionary.value(InternalKey).toMap(), AttributeUse::Copied);
}

void GridDimensions::didChangeValueForKey(const QString &key)
{
    OVManagedObject::didChangeValueForKey(key);
    // Not for the links to the grid, which the grid follows itself.
    if (key.endsWith(QLatin1StringView("Grid")))
        return;
    if (Grid *grid = owningGrid())
        grid->needsDisplay();
}
