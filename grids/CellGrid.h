#pragma once

#include "grids/CellGridBandHeights.h"
#include "grids/CellGridGeometry.h"
#include "grids/Grid.h"
#include "grids/mouse/EventDragFeedback.h"

#include <optional>

// A grid that shows its dates as day cells in rows of shown week days, under
// an optional title band and an optional row of day names: the month grid
// (and the mini calendar), the week grid and the day grid. The kinds say how
// many rows and columns of cells they show and which dates; everything else
// is shared: the layout, the cells with their events, the drawing, the
// overlay and the mouse.
//
// The layout is a CellGridGeometry, made again only when one of the numbers
// it comes from changes (the band heights measured by CellGridBandHeights);
// a new layout drops the cells made from the old one, whatever changed it,
// undo included. Its cells are made by CellGridDayShapeBuilder with their
// events laid out by CellGridEventLayout, it is drawn by CellGridDrawing with
// CellGridOverlay over the cached drawing, and the presses it claims are
// CellGridClicks'.
class CellGrid : public Grid
{
public:
    // The rows of cells the current interval needs; the columns are the
    // grid's day-name columns (Grid::columnCount).
    virtual int cellRowCount() const = 0;

    // Dates -------------------------------------------------------------------------
    // See GridWeekDayCatalogue.
    CalendarDate lastVisibleDayOfWeekForDate(const CalendarDate &date) const
    {
        return weekDayCatalogue().lastVisibleDayOfWeekForDate(date);
    }
    CalendarDate earliestVisibleDayInWeekBeforeDate(const CalendarDate &date) const
    {
        return weekDayCatalogue().earliestVisibleDayInWeekBeforeDate(date);
    }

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
    // Whether a timed event's title follows its start time (CellGridEventFrames).
    virtual bool showsEventStartTimes() const { return false; }

    // Clicks the mouse makes ----------------------------------------------------------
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
    void willTurnIntoFault() override;
    // The month and the year tokens in the 24-point user font, centred.
    AttributedString defaultAttributedTitle() const override;
    // The grid's built-in look, then the month grid's (MonthGridFactoryLooks).
    void setFactoryAppearance() override;

private:
    CellGridGeometry::Inputs geometryInputs();
    QList<QFont> dayNameFonts();
    // The title editor's height while the grid's own title is edited.
    std::optional<float> titleEditorHeight() const;

    CellGridBandHeights m_bandHeights;
    mutable std::optional<CellGridGeometry> m_geometry;
    EventDragFeedback m_eventDrag;
};
