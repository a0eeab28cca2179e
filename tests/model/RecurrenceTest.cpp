#include "model/ModelClasses.h"
#include "model/Recurrence.h"
#include "platform/archive/Archive.h"
#include "platform/runloop/EventLoopTurn.h"
#include "platform/store/ManagedObjectContext.h"
#include "platform/undo/UndoManager.h"
#include "tests/support/CalendarDatePrinting.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Dates = QList<CalendarDate>;

CalendarDate day(int year, int month, int dayOfMonth, int hour = 0, int minute = 0)
{
    return CalendarDate(year, month, dayOfMonth, hour, minute);
}

QVariantList dateValues(const Dates &dates)
{
    QVariantList values;
    for (const CalendarDate &date : dates)
        values << QVariant::fromValue(date);
    return values;
}

QList<ManagedObject *> fetchRules(const ManagedObjectContext &context)
{
    FetchRequest request;
    request.entityName = QStringLiteral("Recurrence");
    return context.executeFetchRequest(request);
}

class RecurrenceTest : public ::testing::Test
{
protected:
    RecurrenceTest()
    {
        registerModelClasses();
        context.setUndoManager(&undo);
    }
    ~RecurrenceTest() override { EventLoopTurn::finish(); }

    Recurrence *newRule(ManagedObjectContext &in)
    {
        auto *rule = in.insertNewObject<Recurrence>(QStringLiteral("Recurrence"));
        EXPECT_TRUE(rule);
        return rule;
    }
    Recurrence *newRule() { return newRule(context); }

    // Ends the turn and forgets the history, so the next change is the only step.
    void settle()
    {
        EventLoopTurn::finish();
        undo.removeAllActions();
    }

    // A rule that uses every value.
    Recurrence *fullRule()
    {
        Recurrence *rule = newRule();
        rule->setFrequency(QStringLiteral("monthly"));
        rule->setInterval(2);
        rule->setCount(10);
        rule->setUntil(day(2025, 6, 30));
        rule->setWeekstartday(1);
        rule->setByday({{5, -1}, {1, 2}});
        rule->setBymonth({12, 1, -1});
        rule->setBymonthday({15, 1});
        rule->setByyearday({100});
        rule->setByweeknumber({20, -1});
        rule->setBysetpos({-1});
        rule->setExceptiondates({day(2024, 3, 29), day(2024, 1, 26)});
        return rule;
    }

    UndoManager undo;
    ManagedObjectContext context;
};

} // namespace

TEST_F(RecurrenceTest, NewRuleDoesNotRepeatAndHasNoExceptionDates)
{
    Recurrence *rule = newRule();
    EXPECT_FALSE(rule->recurs());
    const QVariantMap values = rule->valueDict();
    EXPECT_EQ(values.keys().size(), Recurrence::recurrenceObservableValueNames().size());
    EXPECT_EQ(values.value(QStringLiteral("frequency")), QStringLiteral("nofreq"));
    EXPECT_EQ(values.value(QStringLiteral("exceptiondates")), QVariantList());
    EXPECT_TRUE(rule->isSimpleRecurrence());
}

TEST_F(RecurrenceTest, ChangingTheFrequencyClearsExceptionDatesButTheSameWordKeepsThem)
{
    const struct
    {
        const char *given;
        const char *stored;
        bool keepsDates;
    } cases[] = {
        {"weekly", "weekly", true},
        {"Weekly", "weekly", false}, // the word as given is compared
        {"daily", "daily", false},
    };
    for (const auto &c : cases) {
        Recurrence *rule = newRule();
        rule->setFrequency(QStringLiteral("weekly"));
        rule->setExceptiondates({day(2024, 5, 1)});
        rule->setFrequency(QString::fromLatin1(c.given));
        EXPECT_EQ(rule->frequency(), QString::fromLatin1(c.stored)) << c.given;
        EXPECT_EQ(rule->exceptiondates().size(), c.keepsDates ? 1 : 0) << c.given;
    }
}

TEST_F(RecurrenceTest, ExceptionDatesAreDaysSortedWithoutRepeatsAndReadFromTheString)
{
    Recurrence *rule = newRule();
    rule->setExceptiondates({day(2024, 1, 5, 15, 30), day(2024, 1, 3), day(2024, 1, 5)});
    EXPECT_EQ(rule->exceptiondatesString(), QStringLiteral("20240103, 20240105"));
    EXPECT_EQ(rule->exceptiondates(), (Dates{day(2024, 1, 3), day(2024, 1, 5)}));

    rule->addExceptionDate(day(2024, 1, 4, 9, 0));
    rule->addExceptionDate(day(2024, 1, 4, 18, 0));
    EXPECT_EQ(rule->exceptiondatesString(), QStringLiteral("20240103, 20240104, 20240105"));
    EXPECT_TRUE(rule->isExceptionDate(day(2024, 1, 4, 23, 59)));
    rule->removeExceptionDate(day(2024, 1, 3, 12, 0));
    EXPECT_FALSE(rule->isExceptionDate(day(2024, 1, 3)));

    // Unreadable pieces are skipped, the rest still counts.
    rule->setExceptiondatesString(QStringLiteral("20240210, nonsense, 20240201"));
    EXPECT_EQ(rule->exceptiondates(), (Dates{day(2024, 2, 1), day(2024, 2, 10)}));
    EXPECT_TRUE(rule->isExceptionDate(day(2024, 2, 10)));
    EXPECT_FALSE(rule->isExceptionDate(day(2024, 1, 4))) << "the lookup follows the string";
    rule->setExceptiondatesString(QStringLiteral(""));
    EXPECT_TRUE(rule->exceptiondates().isEmpty());
}

TEST_F(RecurrenceTest, NumberListsAreStoredSortedAndFollowEveryChangeOfTheirData)
{
    Recurrence *rule = newRule();
    int bymonthNotices = 0;
    const KeyObservation observation =
        rule->observeKey(QStringLiteral("bymonth"), [&](const KeyChange &change) { bymonthNotices += change.prior ? 0 : 1; });
    settle();

    rule->setBymonth({12, 1, -1});
    EXPECT_EQ(rule->bymonth(), (QList<int>{-1, 1, 12}));
    EXPECT_EQ(Archive::decode(rule->bymonthData()), QVariant(QVariantList{-1, 1, 12}));
    EXPECT_EQ(rule->valueForKey(QStringLiteral("bymonth")), QVariant(QVariantList{-1, 1, 12}));
    EXPECT_EQ(bymonthNotices, 1);
    EXPECT_FALSE(rule->isSimpleRecurrence());
    EventLoopTurn::finish();

    // The context's own undo puts the data back; the list must follow it.
    undo.undo();
    EXPECT_TRUE(rule->bymonth().isEmpty());
    EXPECT_EQ(bymonthNotices, 2);

    rule->setBymonthData(QByteArrayLiteral("not an archive"));
    EXPECT_TRUE(rule->bymonth().isEmpty()) << "data that does not decode reads as no list";
}

// Rules read many different lists one after another, and the same data
// again on other rules: each reads as stored, damaged data as no list.
TEST_F(RecurrenceTest, EachRuleReadsItsOwnListAmongManyOthers)
{
    QList<QByteArray> stored;
    for (int day = 1; day <= 100; ++day) {
        Recurrence *rule = newRule();
        rule->setBymonthday({day, -day});
        stored.append(rule->bymonthdayData());
        EXPECT_EQ(rule->bymonthday(), (QList<int>{-day, day}));
    }
    stored.append(QByteArrayLiteral("not an archive"));
    for (int pass = 0; pass < 2; ++pass) {
        for (qsizetype index = stored.size() - 1; index >= 0; --index) {
            Recurrence *rule = newRule();
            rule->setBymonthdayData(stored.at(index));
            const int day = int(index) + 1;
            const QList<int> expected = index + 1 < stored.size() ? QList<int>{-day, day} : QList<int>();
            EXPECT_EQ(rule->bymonthday(), expected) << day;
        }
    }
}

TEST_F(RecurrenceTest, SimpleRecurrenceNeedsIntervalOneAndNothingElse)
{
    const struct
    {
        const char *name;
        std::function<void(Recurrence *)> change;
        bool simple;
    } cases[] = {
        {"interval 1, count absent", [](Recurrence *) {}, true},
        {"count 0", [](Recurrence *r) { r->setCount(0); }, true},
        {"count 1", [](Recurrence *r) { r->setCount(1); }, true},
        {"interval 2", [](Recurrence *r) { r->setInterval(2); }, false},
        {"interval absent, as imported rules have it", [](Recurrence *r) { r->setInterval(std::nullopt); }, true},
        {"count 5", [](Recurrence *r) { r->setCount(5); }, false},
        {"until", [](Recurrence *r) { r->setUntil(day(2024, 12, 31)); }, false},
        {"byday", [](Recurrence *r) { r->setByday({{1, 0}}); }, false},
        {"bysetpos", [](Recurrence *r) { r->setBysetpos({1}); }, false},
    };
    for (const auto &c : cases) {
        Recurrence *rule = newRule();
        rule->setFrequency(QStringLiteral("weekly"));
        rule->setInterval(1);
        c.change(rule);
        EXPECT_EQ(rule->isSimpleRecurrence(), c.simple) << c.name;
    }
}

TEST_F(RecurrenceTest, ApplyingValuesSetsTheFrequencyBeforeTheExceptionDates)
{
    const Dates dates{day(2024, 4, 2), day(2024, 4, 9)};

    Recurrence *rule = newRule();
    QVariantMap values = rule->valueDict();
    values.insert(QStringLiteral("frequency"), QStringLiteral("weekly"));
    values.insert(QStringLiteral("exceptiondates"), dateValues(dates));
    rule->setValueDict(values);
    EXPECT_EQ(rule->frequency(), QStringLiteral("weekly"));
    EXPECT_EQ(rule->exceptiondates(), dates);

    // A pasted representation names its exception dates before its frequency
    // (in key order too); they must survive on a rule of another frequency.
    Recurrence *pasted = newRule();
    pasted->setFromDictionaryRepresentation(rule->dictionaryRepresentation());
    EXPECT_EQ(pasted->frequency(), QStringLiteral("weekly"));
    EXPECT_EQ(pasted->exceptiondates(), dates);

    // What the dictionary lacks or holds as no value is cleared.
    rule->setValueDict({{QStringLiteral("frequency"), QStringLiteral("weekly")}});
    EXPECT_TRUE(rule->exceptiondates().isEmpty());
    EXPECT_FALSE(rule->interval().has_value());
    rule->setValueDict({});
    EXPECT_FALSE(rule->recurs()) << "no frequency means no repeat";
}

TEST_F(RecurrenceTest, ValuesDictionaryAndCopyCarryTheWholeRule)
{
    Recurrence *rule = fullRule();
    Recurrence *copy = rule->copy();
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, rule);
    EXPECT_EQ(copy->rule(), rule->rule());
    EXPECT_EQ(copy->valueDict(), rule->valueDict());
    EXPECT_EQ(rule->bymonth(), (QList<int>{-1, 1, 12}));
    EXPECT_EQ(rule->byday(), (QList<RecurrenceByday>{{5, -1}, {1, 2}}));
}

TEST_F(RecurrenceTest, DictionaryRepresentationRoundTripsAndIgnoresWhatItMustNotApply)
{
    Recurrence *rule = fullRule();
    const QVariantMap representation = rule->dictionaryRepresentation();
    EXPECT_EQ(representation.keys(), QStringList{QStringLiteral("internal")});
    EXPECT_EQ(representation.value(QStringLiteral("internal")).toMap().keys().size(), Recurrence::copyKeys().size());

    Recurrence *pasted = newRule();
    pasted->setFromDictionaryRepresentation(representation);
    EXPECT_EQ(pasted->rule(), rule->rule());

    const RecurrenceRule before = pasted->rule();
    const QVariantMap foreign{
        {QStringLiteral("internal"),
         QVariantMap{
             {QStringLiteral("frequency"), 3},
             {QStringLiteral("interval"), QStringLiteral("every other")},
             {QStringLiteral("count"), 1.5},
             {QStringLiteral("weekstartday"), 9},
             {QStringLiteral("until"), QStringLiteral("20250101")},
             {QStringLiteral("exceptiondatesString"), QVariantList{}},
             {QStringLiteral("bymonthData"), QByteArrayLiteral("\x01\x02garbage")},
             {QStringLiteral("bydayData"), *Archive::encode(QVariantList{QVariantMap{{QStringLiteral("byday_DayKey"), 7},
                                                                                    {QStringLiteral("byday_FreqKey"), 1}}})},
             {QStringLiteral("bysetposData"), *Archive::encode(QVariantList{QStringLiteral("1")})},
             {QStringLiteral("exceptiondatesData"), *Archive::encode(QVariantList{QVariant::fromValue(day(2020, 1, 1))})},
             {QStringLiteral("event"), QStringLiteral("x-orvane://elsewhere")},
         }},
        {QStringLiteral("entityName"), QStringLiteral("Calendar")},
    };
    pasted->setFromDictionaryRepresentation(foreign);
    EXPECT_EQ(pasted->rule(), before);
    EXPECT_FALSE(pasted->primitiveValueForKey(QStringLiteral("exceptiondatesData")).isValid());

    pasted->setFromDictionaryRepresentation({{QStringLiteral("other"), QVariantMap{}}});
    EXPECT_EQ(pasted->rule(), before) << "no \"internal\", no change";
}

TEST_F(RecurrenceTest, AnExceptionDateChangeIsUndoneInOneStep)
{
    Recurrence *rule = newRule();
    rule->setFrequency(QStringLiteral("weekly"));
    rule->setExceptiondates({day(2024, 1, 1)});
    settle();

    // Two changes in two turns with no read between them: each undo must
    // restore exactly the dates before its own change.
    rule->setExceptiondates({day(2024, 1, 1), day(2024, 1, 8)});
    EventLoopTurn::finish();
    rule->setExceptiondates({day(2024, 1, 15)});
    EventLoopTurn::finish();

    undo.undo();
    EXPECT_EQ(rule->exceptiondatesString(), QStringLiteral("20240101, 20240108"));
    undo.undo();
    EXPECT_EQ(rule->exceptiondates(), (Dates{day(2024, 1, 1)}));
    EXPECT_FALSE(undo.canUndo());
    undo.redo();
    EXPECT_EQ(rule->exceptiondates(), (Dates{day(2024, 1, 1), day(2024, 1, 8)}));

    // A change of frequency and the dates it cleared come back together.
    settle();
    rule->setFrequency(QStringLiteral("daily"));
    EventLoopTurn::finish();
    undo.undo();
    EXPECT_EQ(rule->frequency(), QStringLiteral("weekly"));
    EXPECT_EQ(rule->exceptiondates(), (Dates{day(2024, 1, 1), day(2024, 1, 8)}));
    EXPECT_FALSE(undo.canUndo());
}

TEST_F(RecurrenceTest, GatheredExceptionDatesAreReadAtOnceAndStoredTogetherInOneStep)
{
    Recurrence *rule = newRule();
    rule->setFrequency(QStringLiteral("daily"));
    rule->setExceptiondates({day(2024, 1, 3)});
    EXPECT_TRUE(rule->isExceptionDate(day(2024, 1, 3)));
    settle();

    {
        const Recurrence::ExceptionDateBatch outer(*rule);
        {
            const Recurrence::ExceptionDateBatch inner(*rule);
            rule->addExceptionDate(day(2024, 1, 9, 7, 0));
            rule->addExceptionDate(day(2024, 1, 1));
        }
        EXPECT_EQ(rule->exceptiondatesString(), QStringLiteral("20240103")) << "stored when the last batch ends";
        // Another value's change drops what was read; the gathered days stay.
        rule->setInterval(2);
        rule->addExceptionDate(day(2024, 1, 5));
        rule->addExceptionDate(day(2024, 1, 5, 12, 0));
        EXPECT_TRUE(rule->isExceptionDate(day(2024, 1, 9, 18, 0)));
        EXPECT_EQ(rule->exceptiondates(), (Dates{day(2024, 1, 1), day(2024, 1, 3), day(2024, 1, 5), day(2024, 1, 9)}));
        EXPECT_EQ(rule->exceptiondatesString(), QStringLiteral("20240103"));
    }
    EXPECT_EQ(rule->exceptiondatesString(), QStringLiteral("20240101, 20240103, 20240105, 20240109"));
    EventLoopTurn::finish();
    undo.undo();
    EXPECT_EQ(rule->exceptiondates(), (Dates{day(2024, 1, 3)}));
    EXPECT_FALSE(rule->isExceptionDate(day(2024, 1, 9)));
    EXPECT_FALSE(undo.canUndo()) << "the interval and the dates are one step";
    undo.redo();
    EXPECT_EQ(rule->exceptiondates(), (Dates{day(2024, 1, 1), day(2024, 1, 3), day(2024, 1, 5), day(2024, 1, 9)}));

    // Dates set meanwhile replace the gathered ones.
    {
        const Recurrence::ExceptionDateBatch batch(*rule);
        rule->addExceptionDate(day(2024, 2, 1));
        rule->setExceptiondates({day(2024, 3, 1)});
        EXPECT_FALSE(rule->isExceptionDate(day(2024, 2, 1)));
    }
    EXPECT_EQ(rule->exceptiondatesString(), QStringLiteral("20240301"));
}

TEST_F(RecurrenceTest, SavedRuleReopensWithEveryValue)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("calendar.xml"));
    const RecurrenceRule saved = fullRule()->rule();
    QString error;
    ASSERT_TRUE(context.save(path, &error)) << qPrintable(error);

    ManagedObjectContext reopened;
    ASSERT_TRUE(reopened.load(path, &error)) << qPrintable(error);
    const QList<ManagedObject *> rules = fetchRules(reopened);
    ASSERT_EQ(rules.size(), 1);
    auto *rule = dynamic_cast<Recurrence *>(rules.first());
    ASSERT_TRUE(rule);
    EXPECT_EQ(rule->rule(), saved);
    EXPECT_FALSE(rule->fixDateBoundaries504()) << "a current document has nothing to convert";
}

// A new rule holds nothing of its own: it reads as the model's defaults, and
// so does one whose rule undo took back, in the session and once saved and
// opened again; the file keeps no value of either.
TEST_F(RecurrenceTest, ANewRuleAndAnUndoneOneReadAsNotRepeatingAlsoOnceReopened)
{
    const RecurrenceRule made = newRule()->rule();
    Recurrence *undone = newRule();
    settle();
    undone->setFrequency(QStringLiteral("weekly"));
    undone->setExceptiondates({day(2024, 5, 1)});
    EventLoopTurn::finish();
    undo.undo();

    const auto expectNotRepeating = [&made](const QList<ManagedObject *> &rules) {
        ASSERT_EQ(rules.size(), 2);
        for (ManagedObject *object : rules) {
            auto *rule = dynamic_cast<Recurrence *>(object);
            ASSERT_TRUE(rule);
            EXPECT_FALSE(rule->recurs());
            EXPECT_EQ(rule->frequency(), QStringLiteral("nofreq"));
            EXPECT_TRUE(rule->exceptiondates().isEmpty());
            EXPECT_TRUE(rule->exceptiondatesString().isEmpty());
            EXPECT_TRUE(rule->rule() == made);
            EXPECT_FALSE(rule->isExceptionDate(day(2024, 5, 1)));
        }
    };
    {
        SCOPED_TRACE("made in the session");
        expectNotRepeating(fetchRules(context));
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("calendar.xml"));
    QString error;
    ASSERT_TRUE(context.save(path, &error)) << qPrintable(error);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("<a ")) << "a rule that does not repeat keeps no value in the file";

    ManagedObjectContext reopened;
    ASSERT_TRUE(reopened.load(path, &error)) << qPrintable(error);
    SCOPED_TRACE("saved and opened again");
    expectNotRepeating(fetchRules(reopened));
}

TEST_F(RecurrenceTest, LegacyExceptionDatesMoveToTheNearestDayOnceWhenOpened)
{
    Recurrence *rule = newRule();
    rule->setFrequency(QStringLiteral("daily"));
    rule->setPrimitiveValueForKey(QVariant(), QStringLiteral("exceptiondatesString"));
    rule->setPrimitiveValueForKey(*Archive::encode(QVariantList{QVariant::fromValue(day(2024, 3, 4, 13, 0)),
                                                                QVariant::fromValue(day(2024, 3, 10, 12, 0))}),
                                  QStringLiteral("exceptiondatesData"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("calendar.xml"));
    QString error;
    ASSERT_TRUE(context.save(path, &error)) << qPrintable(error);

    ManagedObjectContext reopened;
    ASSERT_TRUE(reopened.load(path, &error)) << qPrintable(error);
    auto *loaded = dynamic_cast<Recurrence *>(fetchRules(reopened).value(0));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->exceptiondates(), (Dates{day(2024, 3, 5), day(2024, 3, 10)}));
    EXPECT_FALSE(loaded->fixDateBoundaries504());
    EXPECT_EQ(loaded->exceptiondatesString(), QStringLiteral("20240305, 20240310"));

    // Without legacy data the conversion still records that it ran.
    Recurrence *bare = newRule();
    bare->setPrimitiveValueForKey(QVariant(), QStringLiteral("exceptiondatesString"));
    EXPECT_TRUE(bare->fixDateBoundaries504());
    EXPECT_EQ(bare->exceptiondatesString(), QStringLiteral(""));
    EXPECT_FALSE(bare->exceptiondatesString().isNull());
}
