#include "grids/WeekGrid.h"

#include "grids/GridConstants.h"

QVariantMap WeekGrid::dictionaryRepresentation() const
{
    QVariantMap dictionary = Grid::dictionaryRepresentation();
    dictionary.insert(EntityNameKey, WeekGridEntity);
    return dictionary;
}
