#pragma once

#include "grids/CellGrid.h"

// A month on the page (entity "MonthGrid"): the grid element that shows one
// month as rows of weeks and columns of shown week days, with its day cells
// laid out, drawn and clicked as every CellGrid's. The same class is the
// mini calendar, told apart by gridType; both lay out and draw alike.
//
// The month and the whole weeks it draws are GridShownMonth's. Its week rows
// are spaced by the gaps a user drags (MonthGridSeparators), it is published
// by MonthGridHtml, and its built-in looks are MonthGridFactoryLooks'.
class MonthGrid : public CellGrid
{
public:
    static constexpr int MostWeekRows = 6;

    // Dates ------------------------------------------------------------------------
    CalendarDate gridDate() const override { return shownMonth().gridDate(); }
    CalendarDate gridEndDate() const override { return shownMonth().gridEndDate(); }
    CalendarDate gridDrawingStartDate() const override { return shownMonth().drawingStartDate(); }
    CalendarDate gridDrawingEndDate() const override { return shownMonth().drawingEndDate(); }
    bool dateInInterval(const CalendarDate &date) const override { return shownMonth().dateInInterval(date); }

    // What the kind answers ----------------------------------------------------------
    bool hasWeekRows() const override { return true; }
    bool hasDayColumns() const override { return true; }
    int maxWeekCount() const override { return MostWeekRows; }
    // The rows the month needs from the grid's week start day; 0 without a month.
    int weekCount() const override;
    int cellRowCount() const override { return weekCount(); }
    QString intervalName() const override;

    // Drags the mouse starts ----------------------------------------------------------
    // The gaps are MonthGridSeparators', their drag MonthGridSeparatorDrag.
    bool didDragSeparatorWithEvent(const GridMouseEvent &event, GridPageView &view) override;

    // Lifecycle -----------------------------------------------------------------------
    // What makes a new grid a mini calendar instead, as one undo group: the
    // grid's set-up, 150 by 130 points, the title in the 13-point system
    // font and one-letter day names.
    void miniCalendarSetupAfterInsert();

    // Looks and dictionary form --------------------------------------------------------
    // The grid's built-in look, then its kind's (MonthGridFactoryLooks); a
    // grid of another type keeps the grid's.
    void setFactoryAppearance() override;
    void setFactoryMonthGridAppearance();
    void setFactoryMiniCalendarAppearance();
    // Names its entity, so that a copy pastes as a month grid.
    QVariantMap dictionaryRepresentation() const override;
    // A table on a published page (MonthGridHtml).
    QString htmlRepresentation(QVariantMap &options) override;
};
