#pragma once

#include "grids/Grid.h"

// A grid of one week (entity "WeekGrid"): one row of day columns.
class WeekGrid : public Grid
{
public:
    bool hasWeekRows() const override { return true; }
    bool hasDayColumns() const override { return true; }
    int maxWeekCount() const override { return 1; }
    // Names its entity, so that a copy pastes as a week grid.
    QVariantMap dictionaryRepresentation() const override;
};
