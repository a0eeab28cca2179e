#include "grids/GridSelection.h"

#include "grids/DayLayout.h"
#include "grids/GridDayLayoutSets.h"

#include <algorithm>

QList<DayLayout *> GridSelection::selectedDayLayoutsByDate() const
{
    QList<DayLayout *> layouts = m_dayLayouts.values();
    std::sort(layouts.begin(), layouts.end(), [](const DayLayout *a, const DayLayout *b) {
        return a->date().isLessThanIgnoringTime(b->date());
    });
    return layouts;
}

DayLayout *GridSelection::earliestSelectedDayLayout(const GridDayLayoutSets &sets, const QList<GridCellKind> &kinds) const
{
    for (DayLayout *layout : selectedDayLayoutsByDate())
        for (GridCellKind kind : kinds)
            if (sets.contains(kind, layout))
                return layout;
    return nullptr;
}
