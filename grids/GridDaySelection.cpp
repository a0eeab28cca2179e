#include "grids/GridDaySelection.h"

#include "grids/Grid.h"

bool GridDaySelection::isSelectedDayLayout(const DayLayout *layout) const
{
    return layout && m_grid.selection().selectedDayLayouts().contains(const_cast<DayLayout *>(layout));
}

void GridDaySelection::setSelectedDayLayout(DayLayout *layout)
{
    m_grid.setSelectedDayLayouts(layout ? QSet<DayLayout *>{layout} : QSet<DayLayout *>());
}

void GridDaySelection::addToSelectedDayLayouts(const QSet<DayLayout *> &layouts)
{
    QSet<DayLayout *> selected = m_grid.selection().selectedDayLayouts();
    m_grid.setSelectedDayLayouts(selected.unite(layouts));
}

void GridDaySelection::removeFromSelectedDayLayouts(const QSet<DayLayout *> &layouts)
{
    QSet<DayLayout *> selected = m_grid.selection().selectedDayLayouts();
    m_grid.setSelectedDayLayouts(selected.subtract(layouts));
}

void GridDaySelection::toggleSelectedDayLayout(DayLayout *layout)
{
    if (!layout)
        return;
    if (isSelectedDayLayout(layout))
        removeFromSelectedDayLayouts({layout});
    else
        addToSelectedDayLayouts({layout});
}

void GridDaySelection::selectDate(const CalendarDate &date, SelectionChange change)
{
    if (change == SelectionChange::Replace)
        m_grid.clearSelectedDays();
    if (date.isNull() || !m_grid.dateInInterval(date))
        return;
    DayLayout *layout = m_grid.dayLayoutForDate(date, WhenMissing::Create, WhenStyleless::LeaveStyleless);
    if (change == SelectionChange::Replace)
        setSelectedDayLayout(layout);
    else if (layout)
        addToSelectedDayLayouts({layout});
}
