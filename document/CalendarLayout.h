#pragma once

#include "model/Attribute.h"
#include "model/AttributeTable.h"
#include "model/CalendarImageOwner.h"
#include "model/CalendarLayoutServices.h"
#include "model/OVManagedObject.h"
#include "platform/values/CalendarDate.h"

#include <QPageLayout>

class Calendar;
class LayoutIntervalPage;

// One page layout of a calendar: a design repeated on one page per month,
// week or day of the calendar's range.
class CalendarLayout : public OVManagedObject, public CalendarLayoutServices, public CalendarImageOwner
{
public:
    struct Attributes : AttributeTable
    {
        Attribute<CalendarLayout, QString> title{this, "title"};
        Attribute<CalendarLayout, double> width{this, "width"};
        Attribute<CalendarLayout, double> height{this, "height"};
        Attribute<CalendarLayout, int> layoutInterval{this, "layoutInterval"};
        Attribute<CalendarLayout, int> leftMargin{this, "leftMargin"};
        Attribute<CalendarLayout, int> rightMargin{this, "rightMargin"};
        Attribute<CalendarLayout, int> topMargin{this, "topMargin"};
        Attribute<CalendarLayout, int> bottomMargin{this, "bottomMargin"};
        Attribute<CalendarLayout, QByteArray> printInfoData{this, "printInfoData"};
        Attribute<CalendarLayout, int> printStride{this, "printStride"};
        Attribute<CalendarLayout, int> currentPage{this, "currentPage"};
        Attribute<CalendarLayout, QString> currentPageStartDateString{this, "currentPageStartDateString"};
        Attribute<CalendarLayout, int> layoutPageCount{this, "layoutPageCount"};
        Attribute<CalendarLayout, double> scale{this, "scale"};
    };
    static const Attributes &keys();

    Calendar *calendar() const;

    int layoutInterval() const override;
    void setLayoutInterval(int interval);
    QString defaultTitle() const override;
    QString title() const override;
    void setTitle(const QString &title) override;

    // Page size and margins, in points.
    double width() const { return value(keys().width); }
    double height() const { return value(keys().height); }
    int leftMargin() const { return value(keys().leftMargin); }
    int rightMargin() const { return value(keys().rightMargin); }
    int topMargin() const { return value(keys().topMargin); }
    int bottomMargin() const { return value(keys().bottomMargin); }
    QPageLayout printInfo() const { return m_printInfo; }
    void setPrintInfo(const QPageLayout &printInfo) override;
    // Handling 0 takes the whole paper (and no margins), 1 what the printer
    // can print on (and its margins); any other value changes nothing.
    void syncSizeToPaperSize(int handling) override;
    void syncMarginsToPaperMargins(int handling) override;

    // Pages: one per interval of the calendar's range, numbered from 0.
    int layoutPageCount() const { return value(keys().layoutPageCount); }
    int currentPage() const { return value(keys().currentPage); }
    void setCurrentPage(int page);
    // Null outside 0 ... count - 1.
    CalendarDate dateOfIntervalWithPageNumber(int page) const;
    // -1 for a date outside the calendar's range.
    int pageNumberOfIntervalWithDate(const CalendarDate &date) const;
    CalendarDate currentPageStartDate() const;
    // The page of the interval that starts on `date`, made on first demand.
    LayoutIntervalPage *intervalPageForDate(const CalendarDate &date);
    LayoutIntervalPage *currentIntervalPage() const;
    void goToPageForToday() override;

    QList<ManagedObject *> grids() const override;
    void calendarDatesChanged(int mode) override;
    void calendarIntervalNamesChanged() override;

    // A layout that joins a calendar counts the calendar's pages.
    void didChangeValueForKey(const QString &key) override;
    using OVManagedObject::didChangeValueForKey;

    // Asks for a redraw of the page, coalesced with other requests of this turn.
    void needsDisplay() override;

private:
    CalendarDate firstIntervalDate() const;
    int intervalsBetween(const CalendarDate &first, const CalendarDate &date) const;
    void showPage(int page);

    // Runtime until print settings are archived with the layout.
    QPageLayout m_printInfo;
};
