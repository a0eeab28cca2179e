/*
 * Moves a layout to another page and tells observers and the page's elements before and after. A
 * change by the user is one undo step, ends text editing and narrows the selection to the new
 * page; for any other purpose undo recording is paused and the document is left alone.
 */
#include "document/CurrentPageChange.h"

#include "document/CalendarDocument.h"
#include "document/CalendarLayout.h"
#include "document/DocumentConstants.h"
#include "document/LayoutIntervalPage.h"
#include "elements/items/DisplayItem.h"
#include "elements/items/UndoableEdit.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/store/UndoRegistrationPause.h"

#include <QScopedValueRollback>

#include <optional>

namespace {

// No page gives an empty list, so the loops in change need no check of their own.
QList<DisplayItem *> elementsOf(const LayoutIntervalPage *page)
{
    return page ? page->arrangedDisplayItems() : QList<DisplayItem *>();
}

void post(const QString &name, const CalendarLayout &layout)
{
    NotificationCenter::defaultCenter().post(name, static_cast<const ManagedObject *>(&layout));
}

// The selected elements the page holds become the selection; none of them
// leaves the selection alone.
void narrowSelection(CalendarDocument &document, const QList<DisplayItem *> &selected, const LayoutIntervalPage *page)
{
    QList<DisplayItem *> kept;
    for (DisplayItem *item : selected) {
        if (page && page->containsDisplayItem(item))
            kept.append(item);
    }
    if (!kept.isEmpty())
        document.setSelectedDisplayItems(kept);
}

} // namespace

void CurrentPageChange::change(CalendarLayout &layout, int requested, Purpose purpose)
{
    // Marks the layout as busy until this function returns, by whichever path.
    const QScopedValueRollback inSetCurrentPage(layout.m_inSetCurrentPage, true);
    const int page = layout.validatedCurrentPage(requested);
    // Compared after validation, so a request that validates to the present page only recalculates
    // the start date: no notifications, no undo step.
    if (page == layout.currentPage()) {
        layout.calcStartDateForCurrentPage();
        return;
    }
    CalendarDocument *document = purpose == Purpose::UserChange ? layout.document() : nullptr;
    // Taken before the page changes, to be compared with the new page at the end.
    const QList<DisplayItem *> selected = document ? document->selectedDisplayItems() : QList<DisplayItem *>();
    if (document)
        document->endTextEditing();
    {
        // Exactly one of the two is filled, and it lasts to the end of the block, so it also
        // covers what observers and elements do in response.
        std::optional<UndoableEdit> step;
        std::optional<UndoRegistrationPause> unrecorded;
        if (purpose == Purpose::UserChange)
            step.emplace(layout, "ChangePageActionName");
        else
            unrecorded.emplace(layout.managedObjectContext());

        // Observers and elements hear of the change while the old page is still current.
        post(CalendarLayoutCurrentPageWillChangeNotification, layout);
        for (DisplayItem *item : elementsOf(layout.currentIntervalPage()))
            item->prePageChange();
        layout.setValue(CalendarLayout::keys().currentPage, page);
        layout.calcStartDateForCurrentPage();
        // The page is asked for again, since the elements to tell now are those of the new page.
        for (DisplayItem *item : elementsOf(layout.currentIntervalPage()))
            item->postPageChange();
        post(CalendarLayoutCurrentPageDidChangeNotification, layout);
    }
    if (document)
        narrowSelection(*document, selected, layout.currentIntervalPage());
}
