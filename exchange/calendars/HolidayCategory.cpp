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

HolidayCategory::HolidayCategory(const QString &path)
    : m_path(path)
    , m_name(QFileInfo(path).completeBaseName())
{
}

QList<Holiday> &HolidayCategory::holidays(const Calendar &calendar)
{
    if (!m_holidays) {
        ExpansionBudget budget;
        const ImportedCalendar read = readList(m_path, calendar.startDate(), calendar.endDate(), budget);
        setHolidays(read.events, calendar, {read.skipped, read.droppedLines});
    }
    return *m_holidays;
}

void HolidayCategory::setHolidays(QList<ImportedEvent> events, const Calendar &calendar, Unread unread)
{
    m_unread = std::move(unread);
    std::stable_sort(events.begin(), events.end(),
                     [](const ImportedEvent &a, const ImportedEvent &b) { return a.start < b.start; });
    m_holidays.emplace();
    m_holidays->reserve(events.size());
    for (const ImportedEvent &event : events)
        m_holidays->append({event, true});
    selectHolidays(*m_holidays, HolidayTicks::FromCalendarStart, calendar);
}

ImportedCalendar HolidayCategory::readList(const QString &path, const CalendarDate &first, const CalendarDate &last,
                                           ExpansionBudget &budget)
{
    const QList<ImportedCalendar> read = CalendarFileSources::read({path}, first, last, budget);
    if (read.isEmpty() || !read.first().refusal.isEmpty())
        return {};
    return read.first();
}

QList<ImportedEvent> HolidayCategory::readHolidays(const QString &path, const CalendarDate &first,
                                                   const CalendarDate &last, ExpansionBudget &budget)
{
    return readList(path, first, last, budget).events;
}

void HolidayCategory::selectHolidays(QList<Holiday> &holidays, HolidayTicks ticks, const Calendar &calendar)
{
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
    QString language = QLocale().uiLanguages().value(0).section(u'-', 0, 0).section(u'_', 0, 0);
    if (language.isEmpty() || !QDir(QStringLiteral(":/holidays/") + language).exists())
        language = QStringLiteral("en");
    QStringList folders{QStringLiteral(":/holidays/") + language};
    // The user's folder, beside their templates, and the one earlier builds
    // read (the program's own data folder, ~/.local/share/Orvane/Orvane),
    // so that lists put there still come. Each is optional: a missing one
    // must not turn into an empty list named after it.
    const QString earlier = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    for (const QString &own : {UserData::path(QStringLiteral("Holidays")),
                               earlier.isEmpty() ? QString() : QDir(earlier).filePath(QStringLiteral("Holidays"))})
        if (!own.isEmpty() && !folders.contains(own) && QFileInfo(own).isDir())
            folders.append(own);
    QList<HolidayCategory> categories;
    for (const QString &file : CalendarFileSources::calendarFiles(folders))
        categories.append(HolidayCategory(file));
    return categories;
}
