/*
 * Registers each grid class under its entity constant, once per process and after the element
 * classes.
 */
#include "grids/GridClasses.h"

#include "elements/ElementClasses.h"
#include "grids/DayGrid.h"
#include "grids/DayLayout.h"
#include "grids/Grid.h"
#include "grids/GridConstants.h"
#include "grids/GridDimensions.h"
#include "grids/GridWeekDay.h"
#include "grids/MonthGrid.h"
#include "grids/WeekGrid.h"
#include "model/EntityClassRegistration.h"

void registerGridClasses()
{
    // The static's initializer runs the lambda on the first call only, and concurrent first
    // callers wait for it, so repeat calls register nothing.
    static const bool registered = [] {
        registerElementClasses();
        registerEntityClass<Grid>(GridEntity);
        registerEntityClass<MonthGrid>(MonthGridEntity);
        registerEntityClass<WeekGrid>(WeekGridEntity);
        registerEntityClass<DayGrid>(DayGridEntity);
        registerEntityClass<GridWeekDay>(GridWeekDayEntity);
        registerEntityClass<GridDimensions>(GridDimensionsEntity);
        registerEntityClass<DayLayout>(DayLayoutEntity);
        return true;
    }();
    // Nothing reads the flag; this silences the unused-variable warning.
    Q_UNUSED(registered);
}
