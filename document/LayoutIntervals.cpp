#include "document/LayoutIntervals.h"

#include "document/CalendarLayout.h"
#include "model/Calendar.h"
#include "model/ModelConstants.h"
#include "platform/strings/LocalizedString.h"
#include "platform/strings/StringFormat.h"

#include <QDate>
#include <QLocale>

namespace {

const QString IntervalDatesKey = QStringLiteral("intervalDates");
const QString IntervalNamesKey = QStringLiteral("intervalNames");

QString shortDate(const CalendarDate &date)
{
    return QLocale().toString(QDate(date.yearOfCommonEra(), date.monthOfYear(), date.dayOfMonth()),
                              QLocale::ShortFormat);
}

} // namespace

LayoutIntervals::LayoutIntervals(CalendarLayout &layout)
    : m_layout(layout)
{
}

const LayoutIntervalDates &LayoutIntervals::dates() const
{
    if (!m_dates)
        make();
    return *m_dates;
}

const QStringList &LayoutIntervals::names() const
{
    if (!m_dates)
        make();
    return m_names;
}

void LayoutIntervals::make() const
{
    const Calendar *calendar = m_layout.calendar();
    m_dates = calendar ? LayoutIntervalDates(m_layout.layoutInterval(), calendar->startDate(), calendar->endDate())
                       : LayoutIntervalDates();
    m_names.clear();
    for (const CalendarDate &date : m_dates->dates())
        m_names.append(nameOfDate(date));
}

void LayoutIntervals::generate()
{
    m_layout.willChangeValueForKey(IntervalNamesKey);
    m_layout.willChangeValueForKey(IntervalDatesKey);
    make();
    m_layout.didChangeValueForKey(IntervalDatesKey);
    m_layout.didChangeValueForKey(IntervalNamesKey);
}

void LayoutIntervals::invalidate()
{
    m_dates.reset();
    m_names.clear();
}

QString LayoutIntervals::nameOfDate(const CalendarDate &date) const
{
    switch (m_layout.layoutInterval()) {
    case CalendarLayout::Monthly: {
        const Calendar *calendar = m_layout.calendar();
        return stringWithFormat(QStringLiteral("%@ %i"),
                                {calendar ? calendar->monthName(date.monthOfYear()) : QString(),
                                 date.yearOfCommonEra()});
    }
    case CalendarLayout::Weekly:
        return stringWithFormat(localizedString(QStringLiteral("WeekOfDate"), OVStringsTable), {shortDate(date)});
    default:
        return shortDate(date);
    }
}

QString LayoutIntervals::nameOfInterval(int page) const
{
    return page >= 0 && page < names().size() ? names().at(page) : QString();
}

QString LayoutIntervals::nameOfIntervalWithDate(const CalendarDate &date) const
{
    const int page = dates().pageOfDate(date);
    return page >= 0 ? nameOfInterval(page) : shortDate(date);
}
