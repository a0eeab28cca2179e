/*
 * Supplies month, week day and day-half names for writing dates, and recognises them when reading.
 * Written names are US English whatever the user's locale, and come from a table filled on first
 * use. For reading, an object gathers the English names and those of a given locale, case-folded
 * and sorted by length, so that a search can stop at its first match.
 */
#include "exchange/dates/DateNames.h"

#include <algorithm>

namespace {

const QLocale &english()
{
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

// QLocale numbers week days 1 = Monday ... 7 = Sunday.
int qtDayOfWeek(int weekDay)
{
    return weekDay == 0 ? 7 : weekDay;
}

// Asked for at every date an export writes; the locale would make each name
// afresh.
struct WrittenNames
{
    // Abbreviated first, then full.
    QString months[2][12];
    // Indexed from 0 = Sunday, unlike QLocale's own numbering.
    QString weekDays[2][7];
    QString dayHalves[2];

    WrittenNames()
    {
        for (const QLocale::FormatType format : {QLocale::ShortFormat, QLocale::LongFormat}) {
            const bool full = format == QLocale::LongFormat;
            for (int month = 1; month <= 12; ++month)
                months[full][month - 1] = english().monthName(month, format);
            for (int weekDay = 0; weekDay < 7; ++weekDay)
                weekDays[full][weekDay] = english().dayName(qtDayOfWeek(weekDay), format);
        }
        dayHalves[0] = english().amText();
        dayHalves[1] = english().pmText();
    }
};

const WrittenNames &writtenNames()
{
    // Built once and kept until the program ends, so the references handed out stay valid.
    static const WrittenNames names;
    return names;
}

} // namespace

DateNames::DateNames(const QLocale &locale)
{
    // English goes first and the sort below is stable, so between names of equal length the
    // English one is tried first.
    for (const QLocale &names : {english(), locale}) {
        for (const QLocale::FormatType format : {QLocale::LongFormat, QLocale::ShortFormat}) {
            for (int month = 1; month <= 12; ++month) {
                add(m_months, names.monthName(month, format), month);
                // Some languages inflect a month's name inside a date, so the form used alone is
                // taken as well.
                add(m_months, names.standaloneMonthName(month, format), month);
            }
            for (int weekDay = 0; weekDay < 7; ++weekDay) {
                add(m_weekDays, names.dayName(qtDayOfWeek(weekDay), format), weekDay);
                add(m_weekDays, names.standaloneDayName(qtDayOfWeek(weekDay), format), weekDay);
            }
        }
        add(m_dayHalves, names.amText(), 0);
        add(m_dayHalves, names.pmText(), 1);
    }
    // The longest name wins, so "June" is not read as "Jun" and an "e".
    for (QList<Name> *names : {&m_months, &m_weekDays, &m_dayHalves})
        std::stable_sort(names->begin(), names->end(),
                         [](const Name &a, const Name &b) { return a.folded.size() > b.folded.size(); });
}

const QString &DateNames::monthName(int month, QLocale::FormatType format)
{
    // The month must be 1 to 12, as it indexes the table unchecked.
    return writtenNames().months[format == QLocale::LongFormat][month - 1];
}

const QString &DateNames::weekDayName(int weekDay, QLocale::FormatType format)
{
    return writtenNames().weekDays[format == QLocale::LongFormat][weekDay];
}

const QString &DateNames::dayHalfName(bool afternoon)
{
    return writtenNames().dayHalves[afternoon];
}

void DateNames::add(QList<Name> &names, const QString &name, int value)
{
    // An empty name would match at any text, with length 0.
    if (!name.isEmpty())
        names.append(Name{name.toCaseFolded(), value});
}

std::optional<DateNames::Found> DateNames::longestAt(const QList<Name> &names, QStringView text)
{
    // The constructor's order makes the first match the longest: "June 5" gives 6 and length 4.
    // What follows the name is not looked at.
    for (const Name &name : names) {
        if (name.folded.size() <= text.size()
            && text.left(name.folded.size()).compare(name.folded, Qt::CaseInsensitive) == 0)
            return Found{name.value, name.folded.size()};
    }
    return std::nullopt;
}
