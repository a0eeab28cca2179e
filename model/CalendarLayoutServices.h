#pragma once

#include "platform/print/PrintInfo.h"

#include <QList>
#include <QString>

class ManagedObject;

// What the calendar asks of its page layouts. The layout entity's class lives
// in a higher layer and implements this beside its managed object base.
class CalendarLayoutServices
{
public:
    // What one page of a layout stands for; stored as its number.
    enum Interval {
        Monthly = 0,
        Weekly = 1,
        Daily = 2,
    };
    // The mode of calendarDatesChanged(): any change of the range.
    static constexpr int AnyChangeMode = -1;

    virtual ~CalendarLayoutServices() = default;

    // An Interval.
    virtual int layoutInterval() const = 0;
    // The title a new layout of this interval gets.
    virtual QString defaultTitle() const = 0;
    virtual QString title() const = 0;
    virtual void setTitle(const QString &title) = 0;
    virtual void setPrintInfo(const PrintInfo &printInfo) = 0;
    // Fit the page size and margins to the paper as the setting
    // "DefaultLayoutSizeHandling" says.
    virtual void syncSizeToPaperSize(int handling) = 0;
    virtual void syncMarginsToPaperMargins(int handling) = 0;
    virtual void goToPageForToday() = 0;
    // The grid elements on the layout's pages.
    virtual QList<ManagedObject *> grids() const = 0;

    // The calendar's range changed; the mode is always AnyChangeMode for now.
    virtual void calendarDatesChanged(int mode) = 0;
    // A month or week-day name changed.
    virtual void calendarIntervalNamesChanged() = 0;
};
