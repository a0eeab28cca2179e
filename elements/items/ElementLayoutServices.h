#pragma once

#include "platform/values/CalendarDate.h"

#include <QPointF>

class Calendar;
class DisplayItem;
class LayoutDrawingState;

// What a page element asks of the layout it stands on. The layout's class
// lives in a higher layer and implements this beside its managed object base.
class ElementLayoutServices
{
public:
    virtual ~ElementLayoutServices() = default;

    virtual Calendar *calendar() const = 0;
    // Whether every interval page of the layout holds the element; never for
    // a layout without pages.
    virtual bool isDisplayItemShowingOnAllPages(const DisplayItem *item) const = 0;
    // Page points to the layout's scaled coordinates and back.
    virtual QPointF convertToScaledPoint(const QPointF &point) const = 0;
    virtual QPointF convertFromScaledPoint(const QPointF &point) const = 0;
    // A distance on the zoomed view, in page points: every drag threshold
    // and nudge goes through this one conversion.
    virtual double convertToScaledDelta(double delta) const = 0;
    // The first day of the page shown; null while there is none. Date tokens
    // in titles show it.
    virtual CalendarDate currentPageStartDate() const = 0;
    // The last day of the page shown; null while there is none.
    virtual CalendarDate currentPageEndDate() const = 0;

    // How the page is being drawn at the moment (printed, exported, for a
    // template or the web, with or without shadows), and the scale its
    // elements draw at.
    virtual const LayoutDrawingState &drawingState() const = 0;
    virtual float finalScalingAmount() const = 0;
};
