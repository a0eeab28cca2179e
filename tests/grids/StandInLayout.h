#pragma once

#include "elements/items/ElementLayoutServices.h"
#include "elements/items/LayoutDrawingState.h"
#include "model/Calendar.h"
#include "platform/store/ManagedObject.h"

// Stands for the page layout a grid stands on (entity "CalendarLayout",
// whose class lives in a higher layer): answers the calendar it belongs to
// and the page on show, which a test turns by setting its first day.
class StandInLayout : public ManagedObject, public ElementLayoutServices
{
public:
    Calendar *calendar() const override { return dynamic_cast<Calendar *>(objectForKey(QStringLiteral("calendar"))); }
    CalendarDate currentPageStartDate() const override { return pageStartDate; }
    CalendarDate currentPageEndDate() const override
    {
        return pageEndDate.isNull() ? pageStartDate.lastDayOfMonth() : pageEndDate;
    }
    bool isDisplayItemShowingOnAllPages(const DisplayItem *) const override { return false; }
    QPointF convertToScaledPoint(const QPointF &point) const override { return point; }
    QPointF convertFromScaledPoint(const QPointF &point) const override { return point; }
    double convertToScaledDelta(double delta) const override { return delta; }
    const LayoutDrawingState &drawingState() const override { return m_drawingState; }
    float finalScalingAmount() const override { return 1; }

    // The first page of the test calendar's year, a month.
    CalendarDate pageStartDate{2008, 1, 1};
    // The last day of the page; null for the end of its first day's month.
    CalendarDate pageEndDate;

private:
    LayoutDrawingState m_drawingState;
};
