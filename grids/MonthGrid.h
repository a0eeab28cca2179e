#pragma once

#include "grids/Grid.h"
#include "grids/CellGridBandHeights.h"
#include "grids/CellGridGeometry.h"
#include "grids/mouse/EventDragFeedback.h"

#include <optional>

// A month on the page (entity "MonthGrid"): the grid element that shows one
// month as rows of weeks and columns of shown week days, under an optional
// title band and an optional row of day names. The same class is the mini
// calendar, told apart by gridType; both lay out and draw alike.
//
// The month and the whole weeks it draws are GridShownMonth's. Its layout
// is a CellGridGeometry, made again only when one of the numbers it comes
// from changes (the band heights measured by CellGridBandHeights); a new
// layout drops the cells made from the old one, whatever changed it, undo
// included. Its cells are made by CellGridDayShapeBuilder, it is drawn by
// CellGridDrawing and published by MonthGridHtml, and its built-in looks
// are MonthGridFactoryLooks'.
class MonthGrid : public Grid
{
public:
    static constexpr int MostWeekRows = 6;

    // Dates ------------------------------------------------------------------------
    CalendarDate gridDate() const override { return shownMonth().gridDate(); }
    CalendarDate gridEndDate() const override { return shownMonth().gridEndDate(); }
    CalendarDate gridDrawingStartDate() const override { return shownMonth().drawingStartDate(); }
    CalendarDate gridDrawingEndDate() const override { return shownMonth().drawingEndDate(); }
    bool dateInInterval(const CalendarDate &date) const override { return shownMonth().dateInInterval(date); }
    // See GridWeekDayCatalogue.
    CalendarDate lastVisibleDayOfWeekForDate(const CalendarDate &date) const
    {
        return weekDayCatalogue().lastVisibleDayOfWeekForDate(date);
    }
    CalendarDate earliestVisibleDayInWeekBeforeDate(const CalendarDate &date) const
    {
        return weekDayCatalogue().earliestVisibleDayInWeekBeforeDate(date);
    }

    // What the kind answers ----------------------------------------------------------
    bool hasWeekRows() const override { return true; }
    bool hasDayColumns() const override { return true; }
    int maxWeekCount() const override { return MostWeekRows; }
    // The rows the month needs from the grid's week start day; 0 without a month.
    int weekCount() const override;
    QString intervalName() const override;

    // Layout --------------------------------------------------------------------------
    // The current layout, made again when what it comes from has changed.
    const CellGridGeometry &geometry() const;
    // Zero sizes for bands not shown.
    QSizeF titleSize() const { return geometry().titleSize(); }
    QSizeF dayNameHeaderSize() const { return geometry().dayNameHeaderSize(); }
    QRectF gridRect() const override { return geometry().gridRect(); }
    QRectF monthGridTitleRect() const override { return geometry().titleRect(); }
    QList<QRectF> monthGridDayNameRects() const override { return geometry().dayNameRects(); }
    // The title band while the grid's own title is edited in place; else none.
    QRectF titleRect() const override;
    // The title band, on the page. While the editor is open the band is as
    // tall as the editor, which grows with the text typed.
    QRectF titleEditorRect() const override;
    // The cells of the current layout.
    const GridDayShapes &dayShapes() override;
    void buildDayShapes() override;

    // Drawing -------------------------------------------------------------------------
    void drawContent(QPainter &painter, ElementSelection selection) override;
    // Over the cached drawing: the selection rings and the drags' feedback
    // (CellGridOverlay).
    void noncachedFinalDraw(QPainter &painter) override;
    bool isDraggingEvent(const Event &event) const override { return &event == m_eventDrag.draggingEvent; }

    // Drags the mouse starts ----------------------------------------------------------
    // The gaps are MonthGridSeparators', their drag MonthGridSeparatorDrag.
    bool didDragSeparatorWithEvent(const GridMouseEvent &event, GridPageView &view) override;
    // Clicks claimed, on the bands and on events (CellGridClicks); a click
    // on neither band is the grid's on its cells.
    bool willHandleEvent(const GridMouseEvent &event);
    bool didClickGridElementWithEvent(const GridMouseEvent &event, GridPageView &view) override;
    bool didClickCalendarEventWithEvent(const GridMouseEvent &event, GridPageView &view) override;
    // What an event dragged to another day shows meanwhile.
    EventDragFeedback &eventDragFeedback() { return m_eventDrag; }
    const EventDragFeedback &eventDragFeedback() const { return m_eventDrag; }

    // Lifecycle -----------------------------------------------------------------------
    // The grid's set-up; then it follows its page's width and height.
    void setupAfterInsert() override;
    // What makes a new grid a mini calendar instead, as one undo group: the
    // grid's set-up, 150 by 130 points, the title in the 13-point system
    // font and one-letter day names.
    void miniCalendarSetupAfterInsert();
    void willTurnIntoFault() override;

    // Looks and dictionary form --------------------------------------------------------
    // The grid's built-in look, then its kind's (MonthGridFactoryLooks); a
    // grid of another type keeps the grid's.
    void setFactoryAppearance() override;
    void setFactoryMonthGridAppearance();
    void setFactoryMiniCalendarAppearance();
    // The month and the year tokens in the 24-point user font, centred.
    AttributedString defaultAttributedTitle() const override;
    // Names its entity, so that a copy pastes as a month grid.
    QVariantMap dictionaryRepresentation() const override;
    // A table on a published page (MonthGridHtml).
    QString htmlRepresentation(QVariantMap &options) override;

private:
    CellGridGeometry::Inputs geometryInputs();
    QList<QFont> dayNameFonts();
    // The title editor's height while the grid's own title is edited.
    std::optional<float> titleEditorHeight() const;

    CellGridBandHeights m_bandHeights;
    mutable std::optional<CellGridGeometry> m_geometry;
    EventDragFeedback m_eventDrag;
};
