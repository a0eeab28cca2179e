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

} // namespace

DateNames::DateNames(const QLocale &locale)
{
    for (const QLocale &names : {english(), locale}) {
        for (const QLocale::FormatType format : {QLocale::LongFormat, QLocale::ShortFormat}) {
            for (int month = 1; month <= 12; ++month) {
                add(m_months, names.monthName(month, format), month);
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

QString DateNames::monthName(int month, QLocale::FormatType format)
{
    return english().monthName(month, format);
}

QString DateNames::weekDayName(int weekDay, QLocale::FormatType format)
{
    return english().dayName(qtDayOfWeek(weekDay), format);
}

QString DateNames::dayHalfName(bool afternoon)
{
    return afternoon ? english().pmText() : english().amText();
}

void DateNames::add(QList<Name> &names, const QString &name, int value)
{
    if (!name.isEmpty())
        names.append(Name{name.toCaseFolded(), value});
}

std::optional<DateNames::Found> DateNames::longestAt(const QList<Name> &names, QStringView text)
{
    for (const Name &name : names) {
        if (name.folded.size() <= text.size()
            && text.left(name.folded.size()).compare(name.folded, Qt::CaseInsensitive) == 0)
            return Found{name.value, name.folded.size()};
    }
    return std::nullopt;
}
