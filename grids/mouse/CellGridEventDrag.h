#pragma once

#include "grids/GridPoint.h"
#include "grids/mouse/DragThreshold.h"
#include "grids/mouse/GridDrag.h"
#include "platform/values/CalendarDate.h"

#include <QSizeF>

#include <memory>

class Event;
class GridPageView;
class CellGrid;

// The one selected event dragged to another day of a day-cell grid. Past the
// drag threshold each step shows the day under the pointer as the target
// (none over the event's own day, nor over a hidden day outside the
// interval) through the grid's EventDragFeedback, with the not-allowed
// cursor without a target, the copy cursor with option alone held, else
// the arrow. On release over a target the event moves there, or with
// option alone a copy of it is made there and selected alone; either is
// one undo step. Whatever the drag showed goes when it ends.
class CellGridEventDrag : public GridDrag
{
public:
    // `pressPoint` where the press landed; `startDay` the day the
    // press landed in, `startDaySize` the size of its cell.
    CellGridEventDrag(CellGrid &grid, GridPageView &view, Event &event, const CalendarDate &startDay,
                       const QSizeF &startDaySize, const GridPoint &pressPoint);
    ~CellGridEventDrag() override;

    void dragTo(const PagePoint &pagePoint, DragInfoTip &tip) override;
    void released(Qt::KeyboardModifiers modifiers) override;

private:
    CalendarDate targetAt(const GridPoint &point);
    void copyTo(const CalendarDate &day);
    void moveTo(const CalendarDate &day);

    std::shared_ptr<CellGrid> m_grid;
    GridPageView &m_view;
    std::shared_ptr<Event> m_event;
    CalendarDate m_startDay;
    QSizeF m_startDaySize;
    DragThreshold m_threshold;
    CalendarDate m_target;
};
