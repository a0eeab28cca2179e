#include "CalendarImportFixture.h"
#include "RuleInstantsElsewhere.h"

#include "exchange/calendars/ExpansionBudget.h"
#include "exchange/calendars/ICalendarReader.h"
#include "model/RecurrenceExpansion.h"

#include <QRandomGenerator>

#include <algorithm>
#include <iostream>

namespace {

// The seeds of the rules tried, kept so that a rule that fails is made
// again by its seed and place; each gives RulesASeed rules.
constexpr quint32 Seeds[] = {20080101, 5545, 118};
constexpr int RulesASeed = 1000;

const CalendarDate First(2008, 1, 1);
const CalendarDate Last(2009, 12, 31);
const QString LastInstant = QStringLiteral("20091231T235959");

const char *const Frequencies[] = {"SECONDLY", "MINUTELY", "HOURLY", "DAILY", "WEEKLY", "MONTHLY", "YEARLY"};
const char *const WeekDays[] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};

// A valid rule the standard gives a meaning, of parts a random user's
// program may write: the lists each frequency takes, times of the day in
// most, positions among a period's instants in some. Frequencies faster
// than daily step far enough that a calendar of two years holds a few
// thousand of their instants at most, as an import keeps of one series.
class RuleMaker
{
public:
    explicit RuleMaker(quint32 seed)
        : m_random(seed)
    {
    }

    struct Made
    {
        QString start;
        QString rule;
    };

    Made next()
    {
        const int frequency = m_random.bounded(int(std::size(Frequencies)));
        const QString name = QString::fromLatin1(Frequencies[frequency]);
        QStringList parts{QStringLiteral("FREQ=") + name};
        const bool faster = frequency < 3;
        if (faster) {
            // A few times a day at the most.
            const int least[] = {4 * 3600, 4 * 60, 11};
            parts << QStringLiteral("INTERVAL=%1").arg(least[frequency] * m_random.bounded(1, frequency == 0 ? 3 : 4));
        } else if (chance(3)) {
            parts << QStringLiteral("INTERVAL=%1").arg(m_random.bounded(2, 4));
        }
        const bool months = chance(4);
        if (months)
            parts << QStringLiteral("BYMONTH=") + numbers(1, 12, 3, false);
        const bool weeks = name == QLatin1String("YEARLY") && !months && chance(5);
        if (weeks)
            parts << QStringLiteral("BYWEEKNO=") + numbers(1, 52, 2, true);
        if ((name == QLatin1String("YEARLY") || faster) && chance(6))
            parts << QStringLiteral("BYYEARDAY=") + numbers(1, 365, 3, true);
        if (name != QLatin1String("WEEKLY") && chance(3))
            // Days no month has but some would leave a rule of few months
            // without any: past the 28th only where months are not chosen.
            parts << QStringLiteral("BYMONTHDAY=") + numbers(1, months ? 28 : 31, 3, true);
        if (chance(2))
            parts << QStringLiteral("BYDAY=") + weekDays(name, months, weeks);
        if (!faster || frequency == 2) {
            if (chance(2))
                parts << QStringLiteral("BYHOUR=") + numbers(0, 23, 3, false);
            if (chance(3))
                parts << QStringLiteral("BYMINUTE=") + numbers(0, 59, 2, false);
            if (chance(5))
                parts << QStringLiteral("BYSECOND=") + numbers(0, 59, 1, false);
        }
        if (parts.size() > 2 && chance(3))
            parts << QStringLiteral("BYSETPOS=") + numbers(1, 4, 2, true);
        if (chance(4))
            parts << QStringLiteral("WKST=") + QString::fromLatin1(WeekDays[m_random.bounded(7)]);
        if (chance(3))
            parts << QStringLiteral("COUNT=%1").arg(m_random.bounded(1, 40));
        else if (chance(3))
            parts << QStringLiteral("UNTIL=") + instant(2008, 2009);
        return {instant(2007, 2009), parts.join(u';')};
    }

private:
    bool chance(int oneIn) { return m_random.bounded(oneIn) == 0; }

    // Up to `most` different numbers from `least` to `greatest`, some
    // counted from the end where `fromEnd`.
    QString numbers(int least, int greatest, int most, bool fromEnd)
    {
        QList<int> picked;
        for (int count = m_random.bounded(1, most + 1); picked.size() < count;) {
            const int value = m_random.bounded(least, greatest + 1) * (fromEnd && chance(3) ? -1 : 1);
            if (!picked.contains(value))
                picked.append(value);
        }
        QStringList texts;
        for (const int value : picked)
            texts << QString::number(value);
        return texts.join(u',');
    }

    // Week days, numbered in monthly and yearly rules now and then: within
    // the month (five at most) or, without months, the year; never with
    // week numbers, which the standard forbids.
    QString weekDays(const QString &frequency, bool months, bool weeks)
    {
        const bool numbered = !weeks && (frequency == QLatin1String("MONTHLY") || frequency == QLatin1String("YEARLY"));
        const int mostOrdinal = frequency == QLatin1String("YEARLY") && !months ? 52 : 4;
        QStringList days;
        for (int count = m_random.bounded(1, 4); days.size() < count;) {
            QString day = QString::fromLatin1(WeekDays[m_random.bounded(7)]);
            if (numbered && chance(2))
                day.prepend(QString::number(m_random.bounded(1, mostOrdinal + 1) * (chance(2) ? -1 : 1)));
            if (!days.contains(day))
                days << day;
        }
        return days.join(u',');
    }

    QString instant(int firstYear, int lastYear)
    {
        const QDate day = QDate(firstYear, 1, 1).addDays(m_random.bounded(QDate(firstYear, 1, 1).daysTo(QDate(lastYear, 12, 31))));
        const QTime time(m_random.bounded(24), chance(2) ? 0 : m_random.bounded(60), chance(2) ? 0 : m_random.bounded(60));
        return day.toString(u"yyyyMMdd") + u'T' + time.toString(u"HHmmss");
    }

    QRandomGenerator m_random;
};

QString written(const CalendarDate &date)
{
    return QString::asprintf("%04d%02d%02dT%02d%02d%02d", date.yearOfCommonEra(), date.monthOfYear(), date.dayOfMonth(),
                             date.hourOfDay(), date.minuteOfHour(), date.secondOfMinute());
}

// What the import reads of a rule, over the two years: the instants of its
// copies, or of the series the model keeps (the event, and each day the
// model's expansion gives at the event's time); or that it refused the rule,
// or cut the series short.
struct Read
{
    QStringList instants;
    bool refused = false;
    bool cut = false;
};

Read readByTheImport(const RuleMaker::Made &made)
{
    const QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//test//EN\r\nBEGIN:VEVENT\r\nUID:r\r\n"
                            "SUMMARY:R\r\nDTSTART:" +
                            made.start.toLatin1() + "\r\nRRULE:" + made.rule.toLatin1() +
                            "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    ExpansionBudget budget;
    const ImportedCalendar read = ICalendarReader::read(text, First, Last, budget);
    Read found{{}, !read.droppedRules.isEmpty(), !read.cutSeries.isEmpty()};
    for (const ImportedEvent &event : read.events) {
        found.instants << written(event.start);
        if (!event.rule)
            continue;
        const RecurrenceExpansion::Result days = RecurrenceExpansion::recurrenceDates(*event.rule, event.start, First, Last);
        const qint64 time = event.start.secondsSinceDate(event.start.beginningOfDay());
        for (const CalendarDate &day : days.dates.value_or(QList<CalendarDate>()))
            found.instants << written(day.dateByAddingSeconds(time));
    }
    found.instants.sort();
    return found;
}

// Those of the window's two years.
QStringList inTheWindow(const QStringList &instants)
{
    QStringList inside;
    for (const QString &instant : instants)
        if (instant >= QLatin1String("20080101") && instant <= LastInstant)
            inside << instant;
    return inside;
}

// The parts of a yearly rule that stored rules never combined, and which
// the program refuses, naming the rule.
bool combinesWhatIsRefused(const QString &rule)
{
    const auto has = [&rule](const char *part) { return rule.contains(QLatin1String(part)); };
    if (!has("FREQ=YEARLY"))
        return false;
    return (has("BYYEARDAY") && (has("BYMONTH=") || has("BYWEEKNO") || has("BYMONTHDAY") || has("BYDAY"))) ||
           (has("BYWEEKNO") && (has("BYMONTH=") || has("BYMONTHDAY")));
}

} // namespace

// A few thousand valid rules, made at random from kept seeds with times of
// the day in most, come in on the instants python3-dateutil gives them over
// the two years of a calendar, or are refused and named where they combine
// parts stored rules never combined. Two readings of dateutil's are not the
// standard's (rule_instants.py): its first week of a weekly rule begins on
// the start's day, which the script reads past; and it keeps the days a
// BYDAY of plain and numbered days names with both kinds, not either, which
// the script reads past but where BYSETPOS counts among them all: such
// rules are counted, not compared.
TEST(RandomRules, ComeOnTheInstantsDateutilGives)
{
    QList<RuleMaker::Made> rules;
    QList<InstantsQuery> queries;
    for (const quint32 seed : Seeds) {
        RuleMaker maker(seed);
        for (int made = 0; made < RulesASeed; ++made) {
            rules << maker.next();
            queries.append({rules.last().start, rules.last().rule, LastInstant, 3 * ICalendarReader::MostCopies});
        }
    }
    const std::optional<QList<InstantsElsewhere>> expected = ruleInstantsElsewhere(queries);
    if (!expected)
        GTEST_SKIP() << DateutilMissing;
    int compared = 0;
    int refused = 0;
    int dateutilsOwn = 0;
    int tooMany = 0;
    for (qsizetype index = 0; index < rules.size(); ++index) {
        const RuleMaker::Made &made = rules.at(index);
        SCOPED_TRACE(QStringLiteral("seed %1, rule %2: DTSTART:%3 RRULE:%4")
                         .arg(Seeds[index / RulesASeed])
                         .arg(index % RulesASeed)
                         .arg(made.start, made.rule)
                         .toStdString());
        const Read read = readByTheImport(made);
        EXPECT_EQ(read.refused, combinesWhatIsRefused(made.rule));
        if (read.refused) {
            ++refused;
            continue;
        }
        if (!expected->at(index).differs.isEmpty()) {
            ++dateutilsOwn;
            continue;
        }
        const QStringList &given = expected->at(index).instants;
        const QStringList window = inTheWindow(given);
        // More than one series brings: cut short, and named, by design.
        if (given.contains(QStringLiteral("more")) || window.size() > ICalendarReader::MostCopies) {
            ++tooMany;
            continue;
        }
        EXPECT_FALSE(read.cut) << "a series the import cut short";
        EXPECT_EQ(inTheWindow(read.instants), window);
        ++compared;
    }
    std::cout << compared << " rules compared with dateutil, " << refused << " refused and named, " << dateutilsOwn
              << " of dateutil's own reading (BYDAY mixed with BYSETPOS), " << tooMany
              << " of more instants than a series brings\n";
    EXPECT_GT(compared, int(rules.size()) * 3 / 4);
}
