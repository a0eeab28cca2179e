#include "CalendarImportFixture.h"

#include "exchange/ExchangeConstants.h"
#include "platform/strings/LocalizedString.h"
#include "platform/strings/StringFormat.h"

namespace {

// How a rule comes in: as written, or without its repeat and named.
enum class Outcome { Kept, Refused };

struct NumberedPart
{
    const char *name;
    // The rule with "%1" where the number goes.
    const char *rule;
};

const NumberedPart Parts[] = {
    {"INTERVAL", "FREQ=DAILY;INTERVAL=%1"},
    {"BYDAY ordinal", "FREQ=MONTHLY;BYDAY=%1MO"},
    {"BYMONTHDAY", "FREQ=MONTHLY;BYMONTHDAY=%1"},
    {"BYYEARDAY", "FREQ=YEARLY;BYYEARDAY=%1"},
    {"BYSETPOS", "FREQ=MONTHLY;BYDAY=MO,TU;BYSETPOS=%1"},
    {"BYHOUR", "FREQ=DAILY;BYHOUR=%1"},
};

// Numbers libical keeps in 16 bits wraps (2^16 + 1 reads as 1), and those
// past an int.
const qint64 LargeNumbers[] = {qint64(1) << 15, qint64(1) << 16, (qint64(1) << 16) + 1, qint64(1) << 31,
                               (qint64(1) << 32) + 1};

class RuleNumbersTest : public CalendarImportFixture
{
protected:
    // The one event the rule came in with: how it came, and what the
    // import said of it.
    struct Came
    {
        Outcome outcome;
        QString rule;
        QString told;
    };

    Came fromCalendarFile(const QString &rule)
    {
        useDocument(newDocument());
        const qsizetype alerts = answers.alerts().size();
        const ImportReport report = importIcs(
            icsEvent("UID:r\r\nSUMMARY:Rule\r\nDTSTART;VALUE=DATE:20080107\r\nRRULE:" + rule.toUtf8() + "\r\n"));
        return came(report, alerts, 4);
    }

    Came fromEventTextFile(const QString &rule)
    {
        useDocument(newDocument());
        const qsizetype alerts = answers.alerts().size();
        const ImportReport report = importText("#ALLDAY_DATEFORMAT=yyyyMMdd\r\n#TIMED_DATEFORMAT=yyyyMMdd HHmm\r\n"
                                               "Rule\t1\t20080107\t20080107\tRRULE:" + rule.toUtf8() + "\r\n");
        return came(report, alerts, 3);
    }

private:
    Came came(const ImportReport &report, qsizetype alertsBefore, int line)
    {
        EXPECT_EQ(report.created, 1);
        const QString told = answers.alerts().size() > alertsBefore ? answers.alerts().last() : QString();
        const bool refused = report.droppedRuleLines == QList<int>{line};
        const QStringList stored = dump().split(u'\t');
        EXPECT_EQ(refused, stored.value(0) == QLatin1String("single")) << dump().toStdString();
        return {refused ? Outcome::Refused : Outcome::Kept, stored.value(5), told};
    }
};

std::string outcomeName(Outcome outcome)
{
    return outcome == Outcome::Kept ? "kept" : "refused";
}

} // namespace

// A number a reader would wrap is refused, not read as another: a calendar
// file's rule before libical reads it (which keeps most in 16 bits), an
// event text file's past what the program keeps. Refused, the event comes
// in alone on its start and the import names its line; kept, the rule
// holds the very number.
TEST_F(RuleNumbersTest, NumbersAReaderWouldWrapAreRefusedAndNamedNeverWrapped)
{
    const QString named = stringWithFormat(ovString(ImportDroppedRulesMsg), {QStringLiteral("%1")});
    for (const NumberedPart &part : Parts) {
        for (const qint64 number : LargeNumbers) {
            const QString rule = QString::fromLatin1(part.rule).arg(number);
            SCOPED_TRACE(rule.toStdString());
            const Came fromCalendar = fromCalendarFile(rule);
            EXPECT_EQ(outcomeName(fromCalendar.outcome), "refused") << fromCalendar.rule.toStdString();
            EXPECT_TRUE(fromCalendar.told.contains(named.arg(4))) << fromCalendar.told.toStdString();

            // The program keeps an interval as an int.
            const bool held = QLatin1String(part.name) == QLatin1String("INTERVAL") && number <= INT_MAX;
            const Came fromText = fromEventTextFile(rule);
            EXPECT_EQ(outcomeName(fromText.outcome), outcomeName(held ? Outcome::Kept : Outcome::Refused));
            if (held)
                EXPECT_TRUE(fromText.rule.contains(QStringLiteral("INTERVAL=%1;").arg(number)))
                    << fromText.rule.toStdString();
            else
                EXPECT_TRUE(fromText.told.contains(named.arg(3))) << fromText.told.toStdString();
        }
    }
}

// Rules that name what no period of theirs has never repeat: they are
// refused and named as well, where the numbers of ordinary rules are kept.
TEST_F(RuleNumbersTest, RulesThatCanNeverRepeatAreRefusedAndOrdinaryOnesKept)
{
    const struct
    {
        const char *rule;
        Outcome outcome;
    } cases[] = {
        {"FREQ=YEARLY;BYMONTH=13", Outcome::Refused},
        {"FREQ=YEARLY;BYMONTH=1,13", Outcome::Refused},
        {"FREQ=YEARLY;BYWEEKNO=54", Outcome::Refused},
        {"FREQ=YEARLY;BYWEEKNO=-54", Outcome::Refused},
        {"FREQ=MONTHLY;BYDAY=+6MO", Outcome::Refused},
        {"FREQ=YEARLY;BYMONTH=3;BYDAY=-6FR", Outcome::Refused},
        {"FREQ=MONTHLY;BYMONTHDAY=0", Outcome::Refused},
        {"FREQ=WEEKLY;BYDAY=1MO", Outcome::Refused},
        {"FREQ=DAILY;INTERVAL=32767", Outcome::Kept},
        {"FREQ=YEARLY;BYWEEKNO=53,-53", Outcome::Kept},
        {"FREQ=YEARLY;BYDAY=53MO,-53FR", Outcome::Kept},
        {"FREQ=MONTHLY;BYDAY=5MO,-5FR", Outcome::Kept},
        {"FREQ=MONTHLY;BYMONTHDAY=31,-31", Outcome::Kept},
        {"FREQ=YEARLY;BYYEARDAY=366,-366", Outcome::Kept},
        {"FREQ=MONTHLY;BYDAY=MO;BYSETPOS=-1", Outcome::Kept},
        {"FREQ=DAILY;COUNT=2147483647", Outcome::Kept},
    };
    for (const auto &example : cases) {
        SCOPED_TRACE(example.rule);
        const QString rule = QString::fromLatin1(example.rule);
        EXPECT_EQ(outcomeName(fromCalendarFile(rule).outcome), outcomeName(example.outcome));
        EXPECT_EQ(outcomeName(fromEventTextFile(rule).outcome), outcomeName(example.outcome));
    }
}

// A rule of parts the program does not combine (a day of the year in
// chosen months, which libical finds no days of either) would come in as
// an event that never repeats: it is refused and named.
TEST_F(RuleNumbersTest, RulesOfPartsTheProgramDoesNotCombineAreRefusedAndNamed)
{
    for (const char *rule : {"FREQ=YEARLY;BYYEARDAY=100;BYMONTH=4", "FREQ=YEARLY;BYWEEKNO=15;BYMONTHDAY=9",
                             "FREQ=WEEKLY;BYMONTHDAY=9"}) {
        SCOPED_TRACE(rule);
        const Came fromCalendar = fromCalendarFile(QString::fromLatin1(rule));
        EXPECT_EQ(outcomeName(fromCalendar.outcome), outcomeName(Outcome::Refused));
        const QString named = stringWithFormat(ovString(ImportDroppedRulesMsg), {QStringLiteral("4")});
        EXPECT_TRUE(fromCalendar.told.contains(named)) << fromCalendar.told.toStdString();
        EXPECT_EQ(outcomeName(fromEventTextFile(QString::fromLatin1(rule)).outcome), outcomeName(Outcome::Refused));
    }
}

// An event text file's rule goes through the checks a calendar file's goes
// through: an interval or count below 1 (read once as every period), a week
// day's ordinal of 0 (read once as every such week day), a calendar system
// or skip the program does not follow are refused and named alike, in
// either file, whatever their sign or digits.
TEST_F(RuleNumbersTest, BothFilesRefuseAndNameTheSameRules)
{
    const struct
    {
        const char *rule;
        Outcome outcome;
    } cases[] = {
        {"FREQ=DAILY;INTERVAL=0", Outcome::Refused},
        {"FREQ=DAILY;INTERVAL=-1", Outcome::Refused},
        {"FREQ=DAILY;INTERVAL=-99999999999999999999999999999", Outcome::Refused},
        {"FREQ=DAILY;COUNT=0", Outcome::Refused},
        {"FREQ=DAILY;COUNT=-3", Outcome::Refused},
        {"FREQ=WEEKLY;BYDAY=0MO", Outcome::Refused},
        {"FREQ=MONTHLY;BYDAY=MO,-0FR", Outcome::Refused},
        {"FREQ=YEARLY;BYDAY=+00TU", Outcome::Refused},
        {"FREQ=YEARLY;RSCALE=HEBREW", Outcome::Refused},
        {"FREQ=MONTHLY;BYMONTHDAY=31;SKIP=FORWARD", Outcome::Refused},
        {"FREQ=MONTHLY;BYMONTHDAY=31;RSCALE=GREGORIAN;SKIP=OMIT", Outcome::Kept},
        {"FREQ=DAILY;INTERVAL=1;COUNT=1", Outcome::Kept},
        {"FREQ=MONTHLY;BYDAY=MO,-1FR", Outcome::Kept},
    };
    for (const auto &example : cases) {
        SCOPED_TRACE(example.rule);
        const QString rule = QString::fromLatin1(example.rule);
        const Came fromCalendar = fromCalendarFile(rule);
        const Came fromText = fromEventTextFile(rule);
        EXPECT_EQ(outcomeName(fromCalendar.outcome), outcomeName(example.outcome));
        EXPECT_EQ(outcomeName(fromText.outcome), outcomeName(example.outcome));
        if (example.outcome == Outcome::Kept)
            continue;
        const QString named = stringWithFormat(ovString(ImportDroppedRulesMsg), {QStringLiteral("%1")});
        EXPECT_TRUE(fromCalendar.told.contains(named.arg(4))) << fromCalendar.told.toStdString();
        EXPECT_TRUE(fromText.told.contains(named.arg(3))) << fromText.told.toStdString();
    }
}

// An event's rule repeats it at its own time: an event text file's rule of
// times of the day, which would come in as once a day, is refused and
// named; a calendar file's comes in as copies, one at each time.
TEST_F(RuleNumbersTest, AnEventTextRuleOfTimesOfTheDayIsRefusedAndNamed)
{
    for (const char *rule : {"FREQ=DAILY;BYHOUR=9,17", "FREQ=WEEKLY;BYMINUTE=0,30", "FREQ=MONTHLY;BYSECOND=15"}) {
        SCOPED_TRACE(rule);
        const Came fromText = fromEventTextFile(QString::fromLatin1(rule));
        EXPECT_EQ(outcomeName(fromText.outcome), outcomeName(Outcome::Refused));
        EXPECT_TRUE(fromText.told.contains(stringWithFormat(ovString(ImportDroppedRulesMsg), {QStringLiteral("3")})))
            << fromText.told.toStdString();
    }
}
