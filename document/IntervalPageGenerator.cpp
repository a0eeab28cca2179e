/*
 * Gives every interval date of a layout a page and fills each new page from its closest neighbour.
 * generateMissingPages first records which elements are on all existing pages; fillFrom then uses
 * that set to decide whether an element is shared with the new page or duplicated for it.
 */
#include "document/IntervalPageGenerator.h"

#include "document/CalendarLayout.h"
#include "document/DocumentConstants.h"
#include "document/LayoutIntervalPage.h"
#include "elements/items/DisplayItem.h"
#include "platform/store/ManagedObjectContext.h"

#include <QHash>

IntervalPageGenerator::IntervalPageGenerator(CalendarLayout &layout)
    : m_layout(layout)
{
}

QSet<const DisplayItem *> IntervalPageGenerator::elementsOnAllPages() const
{
    const QList<LayoutIntervalPage *> pages = m_layout.layoutPages();
    // Before the first page, what joined the layout's pages joined all of
    // them: the first pages get it.
    if (pages.isEmpty()) {
        const QList<DisplayItem *> items = m_layout.displayItems();
        return QSet<const DisplayItem *>(items.cbegin(), items.cend());
    }
    // Counted over the pages' members rather than asking every page about
    // every element, which grows with their product.
    QHash<const DisplayItem *, int> pagesShowing;
    for (const LayoutIntervalPage *page : pages) {
        for (const DisplayItem *item : page->displayItems())
            ++pagesShowing[item];
    }
    QSet<const DisplayItem *> onAll;
    for (auto it = pagesShowing.cbegin(); it != pagesShowing.cend(); ++it) {
        // With three pages, an element counted three times is on all of them, one counted twice is
        // not. With a single page, everything on it qualifies.
        if (it.value() == pages.size())
            onAll.insert(it.key());
    }
    return onAll;
}

int IntervalPageGenerator::generateMissingPages()
{
    const QList<CalendarDate> dates = m_layout.intervalDates();
    // Taken once, before any page is added, so the whole run is judged by the pages that existed
    // at its start.
    m_onAllPages = elementsOnAllPages();
    int made = 0;
    for (const CalendarDate &date : dates) {
        if (m_layout.intervalPageForDate(date))
            continue;
        auto *page = m_layout.managedObjectContext()->insertNewObject<LayoutIntervalPage>(LayoutIntervalPageEntity);
        // Pages made so far stay in the layout, and the count returned covers them alone.
        if (!page)
            return made;
        ++made;
        page->setDate(date);
        fillFrom(m_layout.intervalPageClosestToDate(date), *page);
        // Joins the layout after it is filled, so the search for its closest neighbour runs before
        // it is added itself.
        m_layout.addIntervalPage(page);
    }
    return made;
}

void IntervalPageGenerator::fillFrom(const LayoutIntervalPage *closest, LayoutIntervalPage &page) const
{
    if (!closest) {
        for (DisplayItem *item : m_layout.displayItems()) {
            if (m_onAllPages.contains(item))
                page.addDisplayItemsObject(item);
        }
        return;
    }
    ManagedObjectContext *context = m_layout.managedObjectContext();
    for (DisplayItem *item : closest->arrangedDisplayItems()) {
        // Sharing puts the same object on both pages, so a later edit shows on each; a copy can be
        // edited on its own.
        if (!item->isCopiedOntoNewPages() || m_onAllPages.contains(item)) {
            page.addDisplayItemsObject(item);
            continue;
        }
        auto *copy = context->insertNewObject<DisplayItem>(item->entity()->name());
        // A copy that cannot be made leaves that element off the page, and the rest still follow.
        if (!copy)
            continue;
        copy->setFromDictionaryRepresentation(item->dictionaryRepresentation());
        // The copy is a new object, so it has to join the layout as well as the page.
        m_layout.addDisplayItemsObject(copy);
        page.addDisplayItemsObject(copy);
    }
}
