#pragma once

#include "exchange/calendars/ImportedEvent.h"

#include <QList>
#include <QString>

#include <optional>

class Calendar;
class ExpansionBudget;

// A holiday of a list, ticked when it is to become an event.
struct Holiday
{
    ImportedEvent event;
    bool import = true;
};

// How a list's holidays are ticked against a calendar.
enum class HolidayTicks {
    All = 0,
    InsideCalendar = 1,
    FromCalendarStart = 2,
    None = -1,
};

// One holiday list: an iCalendar file, named by the file's name. Its
// holidays are given, or read at the first request, and ticked from the
// calendar's start on.
class HolidayCategory
{
public:
    // What of a list could not be read, by the line each starts on.
    struct Unread
    {
        QList<int> events;
        QList<int> lines;
    };

    explicit HolidayCategory(const QString &path);

    const QString &path() const { return m_path; }
    const QString &name() const { return m_name; }
    // None readable: no holidays.
    QList<Holiday> &holidays(const Calendar &calendar);
    // The holidays as read, in date order, ticked from the calendar's start.
    void setHolidays(QList<ImportedEvent> events, const Calendar &calendar, Unread unread = {});
    const Unread &unread() const { return m_unread; }

    // On any thread: the holidays of a list, and what of it could not be read.
    static ImportedCalendar readList(const QString &path, const CalendarDate &first, const CalendarDate &last,
                                     ExpansionBudget &budget);
    static QList<ImportedEvent> readHolidays(const QString &path, const CalendarDate &first, const CalendarDate &last,
                                             ExpansionBudget &budget);

    static void selectHolidays(QList<Holiday> &holidays, HolidayTicks ticks, const Calendar &calendar);
    // The lists shipped for the user's language (English when there are none
    // for it), then the user's own calendar files in "Holidays" of the
    // user's data of the program (UserData).
    static QList<HolidayCategory> loadCategories();

private:
    QString m_path;
    QString m_name;
    std::optional<QList<Holiday>> m_holidays;
    Unread m_unread;
};
