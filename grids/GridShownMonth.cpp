#include "grids/GridShownMonth.h"

#include "grids/Grid.h"
#include "grids/GridsLogging.h"

GridShownMonth::GridShownMonth(Grid &grid)
    : m_grid(grid)
    , m_startDay(grid, Grid::keys().startDateString, Grid::keys().startDateData, Grid::keys().startDate)
{
}

CalendarDate GridShownMonth::startDate() const
{
    const CalendarDate stored = m_startDay.date();
    if (!stored.isNull())
        return stored;
    const CalendarDate page = m_grid.pageStartDate().beginningOfDay();
    if (m_startDay.isDamaged()) {
        report(QStringLiteral("the stored start date \"%1\" does not read").arg(m_grid.startDateString()));
        return page;
    }
    return page;
}

void GridShownMonth::fixStartDate()
{
    if (m_startDay.date().isNull() && !m_startDay.isDamaged())
        if (const CalendarDate page = m_grid.pageStartDate().beginningOfDay(); !page.isNull())
            m_startDay.store(page);
}

CalendarDate GridShownMonth::firstDayOfMonthForMode(int mode) const
{
    switch (mode) {
    case Grid::PageMonthStart:
        return m_grid.pageStartDate().firstDayOfMonth().dateByAddingMonths(m_grid.startOffset());
    case Grid::OwnDateStart:
        return startDate().firstDayOfMonth();
    default:
        return {};
    }
}

CalendarDate GridShownMonth::gridDate() const
{
    const CalendarDate month = firstDayOfMonthForMode(m_grid.startMode());
    if (!month.isNull())
        return month;
    const CalendarDate page = m_grid.pageStartDate();
    // Off a layout there is no month to show, and nothing is wrong.
    if (!page.isNull())
        report(QStringLiteral("start mode %1 with offset %2 picks no month").arg(m_grid.startMode()).arg(m_grid.startOffset()));
    return page.firstDayOfMonth();
}

CalendarDate GridShownMonth::gridEndDate() const
{
    return gridDate().lastDayOfMonth();
}

CalendarDate GridShownMonth::drawingStartDate() const
{
    return m_grid.weekDayCatalogue().firstDrawnDateOfWeek(gridDate());
}

CalendarDate GridShownMonth::drawingEndDate() const
{
    return m_grid.weekDayCatalogue().lastDrawnDateOfWeek(gridEndDate());
}

bool GridShownMonth::dateInInterval(const CalendarDate &date) const
{
    const CalendarDate month = gridDate();
    return !date.isNull() && !month.isNull() && date.yearOfCommonEra() == month.yearOfCommonEra()
        && date.monthOfYear() == month.monthOfYear();
}

void GridShownMonth::report(const QString &problem) const
{
    if (problem == m_lastReported)
        return;
    m_lastReported = problem;
    qCWarning(gridsLog, "Grid::gridDate: %s; the grid shows the page's month", qPrintable(problem));
}
