#include "document/LayoutPageCatalogue.h"

#include "document/CalendarLayout.h"
#include "document/LayoutIntervalDates.h"
#include "document/LayoutIntervalPage.h"

#include <cstdlib>

LayoutPageCatalogue::LayoutPageCatalogue(const CalendarLayout &layout)
    : m_layout(layout)
{
}

void LayoutPageCatalogue::catalogIntervalPages() const
{
    m_pagesByDate.clear();
    for (LayoutIntervalPage *page : m_layout.layoutPages()) {
        const CalendarDate date = page->date();
        // Two pages of one day (a damaged document): the first keeps it.
        if (!date.isNull() && !m_pagesByDate.contains(date))
            m_pagesByDate.insert(date, page);
    }
    m_built = true;
}

const QHash<CalendarDate, LayoutIntervalPage *> &LayoutPageCatalogue::pages() const
{
    if (!m_built)
        catalogIntervalPages();
    return m_pagesByDate;
}

void LayoutPageCatalogue::add(LayoutIntervalPage *page)
{
    if (m_built && !page->date().isNull())
        m_pagesByDate.insert(page->date(), page);
}

LayoutIntervalPage *LayoutPageCatalogue::intervalPageForDate(const CalendarDate &date) const
{
    return date.isNull() ? nullptr : pages().value(date.beginningOfDay());
}

LayoutIntervalPage *LayoutPageCatalogue::intervalPageClosestToDate(const CalendarDate &date) const
{
    if (date.isNull())
        return nullptr;
    const int interval = m_layout.layoutInterval();
    const CalendarDate start = LayoutIntervalDates::intervalStart(interval, date);
    CalendarDate before;
    CalendarDate after;
    switch (interval) {
    case CalendarLayout::Monthly:
        before = start.dateByAddingMonths(-1);
        after = start.dateByAddingMonths(1);
        break;
    case CalendarLayout::Weekly:
        before = start.dateByAddingDays(-7);
        after = start.dateByAddingDays(7);
        break;
    case CalendarLayout::Daily:
        before = start.dateBySubtractingOneDay();
        after = start.dateByAddingOneDay();
        break;
    default:
        break;
    }
    if (LayoutIntervalPage *page = intervalPageForDate(before))
        return page;
    if (LayoutIntervalPage *page = intervalPageForDate(after))
        return page;

    LayoutIntervalPage *nearest = nullptr;
    qint64 nearestDistance = 0;
    CalendarDate nearestDate;
    for (auto it = pages().cbegin(); it != pages().cend(); ++it) {
        const qint64 distance = std::llabs(it.key().secondsSinceDate(date));
        if (!nearest || distance < nearestDistance || (distance == nearestDistance && it.key() < nearestDate)) {
            nearest = it.value();
            nearestDistance = distance;
            nearestDate = it.key();
        }
    }
    return nearest;
}
