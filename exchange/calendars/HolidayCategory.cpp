/*
 * Makes a category of holidays from each calendar file found, and reads a file only when its
 * holidays are first asked for. What is read is sorted by start, and each holiday gets a tick
 * saying whether to import it, set at first from the calendar's start and changed in bulk by
 * selectHolidays.
 */
#include "exchange/calendars/HolidayCategory.h"

#include "exchange/calendars/CalendarFileSources.h"
#include "exchange/calendars/ExpansionBudget.h"
#include "model/Calendar.h"
#include "platform/files/UserData.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>

#include <algorithm>
#include <utility>

// Only the last suffix is dropped: "school.north.ics" is named "school.north".
HolidayCategory::HolidayCategory(const QString &path)
    : m_path(path)
    , m_name(QFileInfo(path).completeBaseName())
{
}

QList<Holiday> &HolidayCategory::holidays(const Calendar &calendar)
{
    // Read once and then kept with its ticks: a later call returns the same list, even for a
    // calendar with other dates.
    if (!m_holidays) {
        ExpansionBudget budget;
        setHolidays(readList(m_path, calendar.startDate(), calendar.endDate(), budget), calendar);
    }
    return *m_holidays;
}

void HolidayCategory::setHolidays(ImportedCalendar read, const Calendar &calendar)
{
    // The events are taken out before the rest is moved, so m_unread keeps what else the reading
    // gave, without a second copy of them.
    QList<ImportedEvent> events = std::exchange(read.events, {});
    m_unread = std::move(read);
    // Stable, so holidays with equal starts stay in the order they were read.
    std::stable_sort(events.begin(), events.end(),
                     [](const ImportedEvent &a, const ImportedEvent &b) { return a.start < b.start; });
    // Replaces any earlier list, and with it the ticks set there.
    m_holidays.emplace();
    m_holidays->reserve(events.size());
    for (const ImportedEvent &event : events)
        m_holidays->append({event, true});
    // Overwrites the ticks just given: a holiday before the calendar's first day starts unticked,
    // one after its last day ticked.
    selectHolidays(*m_holidays, HolidayTicks::FromCalendarStart, calendar);
}

ImportedCalendar HolidayCategory::readList(const QString &path, const CalendarDate &first, const CalendarDate &last,
                                           ExpansionBudget &budget)
{
    const QList<ImportedCalendar> read = CalendarFileSources::read({path}, first, last, budget);
    // A single path is asked for, so the first result is the one wanted; when nothing was read, an
    // empty calendar stands in and the category has no holidays.
    return read.isEmpty() ? ImportedCalendar() : read.first();
}

QList<ImportedEvent> HolidayCategory::readHolidays(const QString &path, const CalendarDate &first,
                                                   const CalendarDate &last, ExpansionBudget &budget)
{
    return readList(path, first, last, budget).events;
}

void HolidayCategory::selectHolidays(QList<Holiday> &holidays, HolidayTicks ticks, const Calendar &calendar)
{
    // Whole days are compared, both ends included: a holiday starting at 10:00 on the calendar's
    // last day is still inside, whatever time the end date carries.
    const CalendarDate first = calendar.startDate().beginningOfDay();
    const CalendarDate last = calendar.endDate().beginningOfDay();
    for (Holiday &holiday : holidays) {
        const CalendarDate day = holiday.event.start.beginningOfDay();
        switch (ticks) {
        case HolidayTicks::All:
            holiday.import = true;
            break;
        case HolidayTicks::None:
            holiday.import = false;
            break;
        case HolidayTicks::InsideCalendar:
            holiday.import = day >= first && day <= last;
            break;
        case HolidayTicks::FromCalendarStart:
            holiday.import = day >= first;
            break;
        }
    }
}

QList<HolidayCategory> HolidayCategory::loadCategories()
{
    // Keeps the language alone, whichever separator is used: "de-AT" gives "de" and "pt_BR" gives
    // "pt". An empty list of languages gives an empty text, which falls back to English below.
    QString language = QLocale().uiLanguages().value(0).section(u'-', 0, 0).section(u'_', 0, 0);
    if (language.isEmpty() || !QDir(QStringLiteral(":/holidays/") + language).exists())
        language = QStringLiteral("en");
    QStringList folders{QStringLiteral(":/holidays/") + language};
    // The user's folder, beside their templates, and the one earlier builds
    // read (the program's own data folder, ~/.local/share/Orvane/Orvane),
    // so that lists put there still come. Each is optional: a missing one
    // must not turn into an empty list named after it.
    const QString earlier = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // The `contains` check keeps a folder from being listed twice when both places are the same
    // path.
    for (const QString &own : {UserData::path(QStringLiteral("Holidays")),
                               earlier.isEmpty() ? QString() : QDir(earlier).filePath(QStringLiteral("Holidays"))})
        if (!own.isEmpty() && !folders.contains(own) && QFileInfo(own).isDir())
            folders.append(own);
    QList<HolidayCategory> categories;
    for (const QString &file : CalendarFileSources::calendarFiles(folders))
        categories.append(HolidayCategory(file));
    return categories;
}
