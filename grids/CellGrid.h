#pragma once

#include "grids/CellGridBandHeights.h"
#include "grids/CellGridEventLayout.h"
#include "grids/CellGridGeometry.h"
#include "grids/Grid.h"
#include "grids/KeptEventShadows.h"
#include "grids/mouse/EventDragFeedback.h"

#include <optional>

// A grid that shows its dates as day cells in rows of shown week days, under
// an optional title band and an optional row of day names: the month grid
// (and the mini calendar), the week grid and the day grid. The kinds say how
// many rows and columns of cells they show and which dates; everything else
// is shared: the layout, the cells with their events, the drawing, the
// overlay and the mouse.
//
// The layout is a CellGridGeometry, worked out when first read after one of
// the things it comes from changed: the grid's attributes (undo included),
// its frame, its dates, the looks and fonts it measures (the band heights,
// kept by CellGridBandHeights) and the title editor's height. Each of those
// changes reaches the grid as a key change or a redraw request, which drop
// the layout together with the cells made from it; reading it changes
// nothing of the grid or its document. Its cells are made by CellGridDayShapeBuilder with their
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
    // The current layout, worked out when first read after a change.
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
    void buildDayShapes() override;
    // The cells go with the layout they were made from.
    void invalidateDayShapes() override;
    // What the layout of the events made with the cells placed in them.
    const CellGridPlacedEvents &placedEvents() const { return m_placedEvents; }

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
    // Any change of the grid's own values may move its bands or cells.
    void didChangeValueForKey(const QString &key) override;
    void didChangeValueForKey(const QString &key, KeyChangeKind kind, const QList<ManagedObject *> &objects) override;
    // The month and the year tokens in the 24-point user font, centred.
    AttributedString defaultAttributedTitle() const override;
    // The grid's built-in look, then the month grid's (MonthGridFactoryLooks).
    void setFactoryAppearance() override;

    // The shadows its events cast when it was last drawn.
    KeptEventShadows &keptEventShadows() { return m_keptEventShadows; }

private:
    CellGridGeometry::Inputs geometryInputs() const;
    QList<QFont> dayNameFonts() const;
    // The title editor's height while the grid's own title is edited.
    std::optional<float> titleEditorHeight() const;

    // Measures kept across layouts.
    mutable CellGridBandHeights m_bandHeights;
    mutable std::optional<CellGridGeometry> m_geometry;
    CellGridPlacedEvents m_placedEvents;
    EventDragFeedback m_eventDrag;
    KeptEventShadows m_keptEventShadows;
};
