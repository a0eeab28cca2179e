#pragma once

#include "grids/Grid.h"

// A grid of one day (entity "DayGrid"), with the base grid's answers.
class DayGrid : public Grid
{
public:
    // Names its entity, so that a copy pastes as a day grid.
    QVariantMap dictionaryRepresentation() const override;
};
