#pragma once

#include <QList>
#include <QString>

class CalendarLayout;
class DisplayItem;
class LayoutIntervalPage;

// One page of a layout as the element pane's page list shows it for the
// selected elements.
struct LayoutPageRow
{
    enum Shown {
        NoneShown = 0,
        AllShown = 1,
        SomeShown = -1,
    };

    int pageNumber = 0;
    QString pageName;
    LayoutIntervalPage *page = nullptr;
    Shown shown = NoneShown;
    // A click may change the row: it would leave no selected element on no
    // page.
    bool enabled = false;

    int displayPageNumber() const { return pageNumber + 1; }
    // What a click makes of the row: a mixed row puts every element on the
    // page.
    bool clickShows() const { return shown != AllShown; }
};

// The rows of every page of `layout` for `selection`. A row that is shown
// for all is disabled when taking the selection off it would leave one of
// the elements on no page; with nothing selected every row is off and
// disabled. A page never made has no row.
QList<LayoutPageRow> layoutPageRows(const CalendarLayout &layout, const QList<DisplayItem *> &selection);

// Puts the selection on the page or takes it off.
void showOnLayoutPage(LayoutIntervalPage &page, const QList<DisplayItem *> &selection, bool shown);
