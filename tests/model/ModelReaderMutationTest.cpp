#include "EventTestFixture.h"

#include "model/DisplayStyle.h"
#include "model/ICalendarDateFormatter.h"
#include "model/Recurrence.h"
#include "model/RecurrenceExpansion.h"
#include "model/RecurrenceRuleText.h"
#include "model/RecurringEvent.h"
#include "platform/prompt/ScopedPrompter.h"
#include "platform/prompt/ScriptedPrompter.h"
#include "support/InputMutator.h"

#include <QFile>
#include <QTemporaryDir>

// Damaged copies of what the model reads from outside (a saved calendar, rule
// lines, pasted event dictionaries): each ends in a value or a clear refusal,
// never a crash, a hang or a series that grows without bound.
namespace {

// A calendar of 2008 with plain events, a weekly series of ten with one
// occurrence changed alone and one taken out, and a daily series with an end.
class ModelReaderMutationTest : public EventTest
{
protected:
    ModelReaderMutationTest()
    {
        calendar()->setEndDate(CalendarDate(2008, 12, 31));
        calendar()->setStartDate(CalendarDate(2008, 1, 1));
        newEvent("Dentist", CalendarDate(2008, 2, 5, 9, 0), CalendarDate(2008, 2, 5, 10, 0));
        newEvent("Trip", CalendarDate(2008, 2, 27), CalendarDate(2008, 3, 2))->setAllDay(true);
        master = newEvent("Choir", CalendarDate(2008, 1, 2, 19, 0), CalendarDate(2008, 1, 2, 21, 0));
        master->setRecurrenceValues(QVariantMap{{QStringLiteral("frequency"), WeeklyFreq},
                                                {QStringLiteral("interval"), 1},
                                                {QStringLiteral("count"), 10},
                                                {QStringLiteral("byday"), QVariantList{QVariantMap{
                                                     {RecurrenceByday_DayKey, 3}, {RecurrenceByday_FreqKey, 0}}}}});
        master->setUserVerifyBeforeChanges(true);
        settle();
        prompter.answerAlertWithButton(QStringLiteral("Only This Event"));
        occurrenceOn(CalendarDate(2008, 1, 16))->setTitle(QStringLiteral("Choir (concert)"));
        settle();
        master->makeExceptonDateFromEvent(occurrenceOn(CalendarDate(2008, 1, 30)));
        CalendarEvent *course = newEvent("Course", CalendarDate(2008, 3, 3), CalendarDate(2008, 3, 3));
        course->setAllDay(true);
        course->setRecurrenceValues(QVariantMap{{QStringLiteral("frequency"), DailyFreq},
                                                {QStringLiteral("until"), QVariant::fromValue(CalendarDate(2008, 3, 7))}});
        settle();
    }

    Calendar *calendar() { return context.rootCalendar(); }

    CalendarEvent *newEvent(const char *title, const CalendarDate &start, const CalendarDate &end)
    {
        CalendarEvent *event = insertEvent();
        event->setStartDateAndTime(start);
        event->setEndDateAndTime(end);
        event->setTitle(QString::fromLatin1(title));
        calendar()->addEventsObject(event);
        return event;
    }

    RecurringEvent *occurrenceOn(const CalendarDate &day) const
    {
        for (RecurringEvent *occurrence : master->ovRecurringEvents())
            if (occurrence->startDate() == day)
                return occurrence;
        return nullptr;
    }

    // What a reader of a damaged calendar goes on to do: show its days.
    static void showSomeDays(Calendar *calendar)
    {
        for (CalendarDate day(2008, 1, 1); day <= CalendarDate(2008, 3, 31); day = day.dateByAddingDays(9))
            calendar->eventsForDate(day);
    }

    ScriptedPrompter prompter;
    ScopedPrompter scopedPrompter{prompter};
    CalendarEvent *master = nullptr;
};

TEST_F(ModelReaderMutationTest, DamagedSavedCalendarOpensOrIsRefusedWithItsLine)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("calendar.xml"));
    QString error;
    ASSERT_TRUE(context.save(path, &error)) << error.toStdString();
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray sample = saved.readAll();

    const QList<QByteArray> tokens{"<o e=\"Calendar\" id=\"p999\">", "<r n=\"calendar\">p1</r>",
                                   "<!DOCTYPE x>", "&amp;", "</o>", "<a n=\"count\">", " nil=\"1\"", " b64=\"1\"",
                                   "99991231", "p281474976710655", " x=\"0:4 2\""};
    InputMutator mutator(20080102);
    int opened = 0;
    for (int i = 0; i < 700; ++i) {
        const QString damaged = folder.filePath(QStringLiteral("damaged.xml"));
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(mutator.mutated(sample, tokens));
        file.close();
        UndoManager undo;
        OVManagedObjectContext reopened;
        reopened.setUndoManager(&undo);
        QString message;
        if (reopened.load(damaged, &message)) {
            ++opened;
            if (Calendar *again = reopened.rootCalendar())
                showSomeDays(again);
            EventLoopTurn::finish();
        } else {
            ASSERT_TRUE(message.contains(QLatin1String("line "))) << "case " << i << ": " << message.toStdString();
            ASSERT_TRUE(reopened.registeredObjects().isEmpty()) << "case " << i;
        }
    }
    EXPECT_GT(opened, 0) << "some damage is harmless, so some copies must open";
}

TEST_F(ModelReaderMutationTest, DamagedRuleLinesExpandWithinTheCalendar)
{
    const ICalendarDateFormatter formatter;
    const QByteArray ruleSample = "RRULE:FREQ=MONTHLY;INTERVAL=2;COUNT=30;UNTIL=20491231;BYDAY=1MO,-1FR;"
                                  "BYMONTH=1,6,12;BYSETPOS=1,-1;WKST=MO";
    const QByteArray exceptionsSample = "EXDATE:20080107,20080229T101500Z,20081231";
    const QList<QByteArray> tokens{";FREQ=DAILY", ";FREQ=YEARLY;BYYEARDAY=-1,366", ";BYWEEKNO=53,-53", ";COUNT=2000000000",
                                   ";INTERVAL=2147483647", ";UNTIL=99991231", ";BYMONTHDAY=-31,31", ",", "=", ";"};
    // A hundred years, as the longest calendars have.
    const CalendarDate first(1950, 1, 1);
    const CalendarDate last(2049, 12, 31);
    const int span = last.daysSinceDate(first) + 1;
    InputMutator mutator(1950);
    for (int i = 0; i < 2000; ++i) {
        std::optional<RecurrenceRule> rule =
            RecurrenceRuleText::ruleFromICalRepresentation(QString::fromLatin1(mutator.mutated(ruleSample, tokens)), formatter);
        if (!rule)
            continue;
        RecurrenceRuleText::setFromICalRepOfExceptionDates(
            *rule, QString::fromLatin1(mutator.mutated(exceptionsSample, tokens)), formatter);
        const auto result = RecurrenceExpansion::recurrenceDates(*rule, CalendarDate(2008, 1, 2), first, last);
        if (!result.dates)
            continue;
        const QList<CalendarDate> &dates = *result.dates;
        ASSERT_LE(dates.size(), span) << "case " << i;
        for (qsizetype d = 0; d < dates.size(); ++d) {
            ASSERT_TRUE(dates[d] >= first && dates[d] <= last.endOfDay()) << "case " << i;
            ASSERT_TRUE(d == 0 || dates[d - 1] < dates[d]) << "case " << i;
        }
        RecurrenceRuleText::iCalRepresentation(*rule, formatter);
    }
}

TEST_F(ModelReaderMutationTest, DamagedEventDictionariesAreReadAsFarAsTheyMakeSense)
{
    const QVariantMap sample = master->dictionaryRepresentation();
    const QVariantMap appearance = master->defaultAppearanceDictionary();
    const QVariant ruleValues = master->recurrenceValues();
    InputMutator mutator(2008);
    const auto damaged = [&mutator](const QVariant &value) {
        QVariant result = value;
        for (int edits = 1 + mutator.below(3); edits > 0; --edits)
            result = mutator.mutatedValue(result);
        return result;
    };
    for (int i = 0; i < 400; ++i) {
        QVariantMap pasted = damaged(sample).toMap();
        // Mostly a dictionary that names a stored event, so that its contents are read.
        if (mutator.below(8) != 0)
            pasted.insert(QStringLiteral("entityName"), sample.value(QStringLiteral("entityName")));
        if (Event *copy = Event::insertFromDictionaryRepresentation(pasted, &context)) {
            copy->setAppearanceFromDictionaryRepresentation(damaged(appearance).toMap());
            copy->setRecurrenceValues(damaged(ruleValues));
            EventLoopTurn::finish();
            showSomeDays(calendar());
            context.deleteObject(copy);
        }
        settle();
    }
}

} // namespace
