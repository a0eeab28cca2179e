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
    explicit HolidayCategory(const QString &path);

    const QString &path() const { return m_path; }
    const QString &name() const { return m_name; }
    // None readable: no holidays.
    QList<Holiday> &holidays(const Calendar &calendar);
    // The holidays of a list as read, in date order, ticked from the
    // calendar's start; the rest of the reading is kept as unread().
    void setHolidays(ImportedCalendar read, const Calendar &calendar);
    // What the reading of the list could not bring in, or why it refused
    // the list whole: the reading without its events.
    const ImportedCalendar &unread() const { return m_unread; }

    // On any thread: the holidays of a list, and what of it could not be
    // read, or why none could.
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
    ImportedCalendar m_unread;
};
