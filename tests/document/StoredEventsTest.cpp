#include "DocumentFileFixture.h"

#include "model/DetachedEvent.h"
#include "model/DisplayStyle.h"
#include "model/Recurrence.h"
#include "model/RecurringEvent.h"
#include "document/DocumentPackage.h"
#include "support/StoreFormatText.h"
#include "support/StoredValues.h"

#include <QTextStream>

#include <algorithm>

namespace {

QStringList storedValues(const ManagedObject *object)
{
    QStringList lines;
    if (!object)
        return {QStringLiteral("none")};
    for (const AttributeDescription *attribute : object->entity()->attributes()) {
        if (!attribute->transient)
            lines << attribute->name + QLatin1Char('=') + storedValueText(object->primitiveValueForKey(attribute->name));
    }
    return lines;
}

const CalendarEvent *seriesOf(const Event &event)
{
    if (const auto *occurrence = dynamic_cast<const RecurringEvent *>(&event))
        return occurrence->parentEvent();
    if (const auto *detached = dynamic_cast<const DetachedEvent *>(&event))
        return detached->parentEvent();
    return nullptr;
}

// Every event as a user sees it, whatever numbers its objects have in a
// file: its kind, every value it reads as (an occurrence's borrowed and
// worked-out ones too), every value of its look and of its rule, and the
// title of the series it belongs to. Sorted.
QStringList eventDescriptions(CalendarDocument &document)
{
    QStringList events;
    for (const ManagedObject *object : document.calendar()->allEvents()) {
        const auto *event = dynamic_cast<const Event *>(object);
        if (!event)
            continue;
        QStringList lines{object->entity()->name()};
        lines << storedValues(event);
        lines << QStringLiteral("place on its day=%1").arg(event->allDayDisplayIndex());
        lines << QStringLiteral("look:") << storedValues(event->displayStyle());
        const CalendarEvent *series = seriesOf(*event);
        const auto *ruled = series ? series : dynamic_cast<const CalendarEvent *>(event);
        lines << QStringLiteral("rule:") << storedValues(ruled ? ruled->recurrence() : nullptr);
        lines << QStringLiteral("series:") + (series ? series->title() : QStringLiteral("none"));
        events << lines.join(QLatin1Char('\n'));
    }
    std::sort(events.begin(), events.end());
    return events;
}

class StoredEventsTest : public DocumentFileTest
{
protected:
    // Events of every kind a user makes, over 2008 and 2009: one of
    // the default look, one whose look was changed and one changed back to
    // the default; a weekly series with an exception date and an
    // occurrence detached with a title of its own; and a yearly all-day
    // birthday whose occurrence the user put first among the day's events.
    void makeEventsOfEveryKind()
    {
        calendar->setEndDate(CalendarDate(2009, 12, 31));
        newEvent(QStringLiteral("Dentist"), CalendarDate(2008, 2, 5));
        CalendarEvent *red = newEvent(QStringLiteral("Red letter day"), CalendarDate(2008, 2, 6));
        red->displayStyle()->setFillColor(QColor(200, 10, 20));
        red->displayStyle()->setFrameThickness(3);
        CalendarEvent *back = newEvent(QStringLiteral("Changed and back"), CalendarDate(2008, 2, 7));
        back->displayStyle()->setFillColor(QColor(0, 90, 200));
        back->restoreToDefaultAppearance();

        CalendarEvent *choir = newEvent(QStringLiteral("Choir"), CalendarDate(2008, 1, 2));
        choir->setStartDateAndTime(CalendarDate(2008, 1, 2, 19, 0));
        choir->setEndDateAndTime(CalendarDate(2008, 1, 2, 21, 0));
        choir->setRecurrenceValues(QVariantMap{{QStringLiteral("frequency"), WeeklyFreq}, {QStringLiteral("count"), 8}});
        EventLoopTurn::finish();
        choir->setUserVerifyBeforeChanges(true);
        prompter.answerAlertWithButton(QStringLiteral("Only This Event"));
        occurrenceOn(*choir, CalendarDate(2008, 1, 16))->setTitle(QStringLiteral("Choir (concert)"));
        choir->makeExceptonDateFromEvent(occurrenceOn(*choir, CalendarDate(2008, 2, 6)));
        EventLoopTurn::finish();

        CalendarEvent *birthday = newEvent(QStringLiteral("Ann's birthday"), CalendarDate(2008, 3, 9));
        birthday->setAllDay(true);
        birthday->setRecurrenceValues(QVariantMap{{QStringLiteral("frequency"), YearlyFreq}});
        EventLoopTurn::finish();
        RecurringEvent *next = occurrenceOn(*birthday, CalendarDate(2009, 3, 9));
        if (next)
            next->setAllDayDisplayIndex(0);
        settle();
    }

    // What makeEventsOfEveryKind made, in `events` (as eventTitled finds them).
    static void expectEventsOfEveryKind(CalendarDocument &events)
    {
        const Event *dentist = eventTitled(events, QStringLiteral("Dentist"));
        const Event *red = eventTitled(events, QStringLiteral("Red letter day"));
        const Event *back = eventTitled(events, QStringLiteral("Changed and back"));
        const auto *choir = dynamic_cast<const CalendarEvent *>(eventTitled(events, QStringLiteral("Choir")));
        const Event *concert = eventTitled(events, QStringLiteral("Choir (concert)"));
        const auto *birthday = dynamic_cast<const CalendarEvent *>(eventTitled(events, QStringLiteral("Ann's birthday")));
        ASSERT_TRUE(dentist && red && back && choir && concert && birthday);
        ASSERT_TRUE(dentist->displayStyle() && red->displayStyle() && back->displayStyle());
        EXPECT_EQ(red->displayStyle()->fillColor(), QColor(200, 10, 20));
        EXPECT_EQ(red->displayStyle()->frameThickness(), 3);
        EXPECT_NE(storedValues(red->displayStyle()), storedValues(dentist->displayStyle()));
        EXPECT_EQ(storedValues(back->displayStyle()), storedValues(dentist->displayStyle()));

        EXPECT_EQ(choir->recurrence()->exceptiondates(),
                  (QList<CalendarDate>{CalendarDate(2008, 1, 16), CalendarDate(2008, 2, 6)}));
        EXPECT_EQ(concert->startDateAndTime(), CalendarDate(2008, 1, 16, 19, 0));
        EXPECT_EQ(seriesOf(*concert), choir);
        QList<CalendarDate> days;
        for (const RecurringEvent *occurrence : choir->ovRecurringEvents()) {
            days << occurrence->startDateAndTime();
            EXPECT_EQ(occurrence->title(), QStringLiteral("Choir"));
            EXPECT_EQ(occurrence->endDateAndTime(), occurrence->startDateAndTime().dateByAddingSeconds(2 * 3600));
        }
        std::sort(days.begin(), days.end());
        EXPECT_EQ(days, (QList<CalendarDate>{CalendarDate(2008, 1, 9, 19, 0), CalendarDate(2008, 1, 23, 19, 0),
                                             CalendarDate(2008, 1, 30, 19, 0), CalendarDate(2008, 2, 13, 19, 0),
                                             CalendarDate(2008, 2, 20, 19, 0)}));

        const QList<RecurringEvent *> birthdays = birthday->ovRecurringEvents();
        ASSERT_EQ(birthdays.size(), 1);
        EXPECT_TRUE(birthdays[0]->allDay());
        EXPECT_EQ(birthdays[0]->startDate(), CalendarDate(2009, 3, 9));
        EXPECT_EQ(birthdays[0]->allDayDisplayIndex(), 0) << "the occurrence's own place on its day";
        EXPECT_EQ(birthday->allDayDisplayIndex(), -1);
    }

    static const Event *eventTitled(CalendarDocument &events, const QString &title)
    {
        for (const ManagedObject *object : events.calendar()->allEvents()) {
            const auto *event = dynamic_cast<const Event *>(object);
            if (event && event->title() == title && !dynamic_cast<const RecurringEvent *>(event))
                return event;
        }
        return nullptr;
    }

    static RecurringEvent *occurrenceOn(const CalendarEvent &series, const CalendarDate &day)
    {
        for (RecurringEvent *occurrence : series.ovRecurringEvents())
            if (occurrence->startDate() == day)
                return occurrence;
        ADD_FAILURE() << "no occurrence on " << day.descriptionNoTimeZone().toStdString();
        return nullptr;
    }
};

} // namespace

// A document made here and the same saved and opened again: every event
// comes back with its look, title, rule, occurrences and their own edits.
// The file writes a look that events share once and an occurrence as its
// day, not with its series' title.
TEST_F(StoredEventsTest, EveryEventComesBackWithItsLookRuleAndOccurrences)
{
    makeEventsOfEveryKind();
    expectEventsOfEveryKind(*document);
    const QStringList made = eventDescriptions(*document);

    ASSERT_TRUE(saveAs(*document, packagePath()));
    DocumentOpenResult reopened = reopen(packagePath());
    ASSERT_TRUE(reopened.document) << (reopened.error ? reopened.error->detail.toStdString() : "");
    EXPECT_EQ(eventDescriptions(*reopened.document), made);
    expectEventsOfEveryKind(*reopened.document);

    QFile file(QDir(packagePath()).filePath(DocumentStoreFileName));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    EXPECT_EQ(written.count(">Choir<"), 1) << "the master's title alone";
    EXPECT_EQ(written.count(">Ann's birthday<"), 1) << "the master's title alone";
    EXPECT_GE(written.count(" s=\""), 3) << written.constData();
}

namespace {

// The errands of a document, in the order of their titles.
QList<CalendarEvent *> errandsOf(CalendarDocument &events)
{
    QList<CalendarEvent *> errands;
    for (ManagedObject *object : events.calendar()->allEvents()) {
        auto *event = dynamic_cast<CalendarEvent *>(object);
        if (event && event->title().startsWith(QStringLiteral("Errand")))
            errands << event;
    }
    std::sort(errands.begin(), errands.end(),
              [](const CalendarEvent *a, const CalendarEvent *b) { return a->title() < b->title(); });
    return errands;
}

// Edits as a user makes them, each an undo step: errands retitled and
// given another fill (more values than a file gives them), then every
// fourth deleted with the weekly series and its occurrences.
void editErrands(CalendarDocument &events)
{
    const QList<CalendarEvent *> errands = errandsOf(events);
    for (qsizetype index = 0; index < errands.size(); index += 2) {
        errands[index]->setTitle(errands[index]->title() + QStringLiteral(" (moved)"));
        errands[index]->displayStyle()->setFillColor(QColor(20, 120 + int(index), 40));
    }
    EventLoopTurn::finish();
    QList<ManagedObject *> doomed;
    for (qsizetype index = 0; index < errands.size(); index += 4)
        doomed << errands[index];
    for (ManagedObject *object : events.calendar()->allEvents())
        if (auto *event = dynamic_cast<CalendarEvent *>(object); event && event->title() == QStringLiteral("Choir"))
            doomed << event;
    events.deleteEvents(doomed);
    EventLoopTurn::finish();
}

} // namespace

// The events of a document opened again are made a block at a time, their
// values in one arena, and must take every change as the events made here
// do: the same document, made here and opened from its file, goes through
// the same edits, their undo and redo, and saving and opening again.
TEST_F(StoredEventsTest, EventsOpenedAgainTakeEditsUndoAndDeletionAsThoseMadeHere)
{
    makeEventsOfEveryKind();
    for (int day = 0; day < 150; ++day)
        newEvent(QStringLiteral("Errand %1").arg(day, 3, 10, QChar(u'0')), CalendarDate(2008, 1, 1).dateByAddingDays(day));
    settle();
    ASSERT_TRUE(saveAs(*document, packagePath()));
    DocumentOpenResult reopened = reopen(packagePath());
    ASSERT_TRUE(reopened.document) << (reopened.error ? reopened.error->detail.toStdString() : "");
    CalendarDocument &opened = *reopened.document;
    const QStringList asSaved = eventDescriptions(*document);
    ASSERT_EQ(eventDescriptions(opened), asSaved);

    for (CalendarDocument *each : {document.get(), &opened}) {
        prompter.answerAlertWithButton(QStringLiteral("Delete Repeating Events"));
        editErrands(*each);
    }
    const QStringList edited = eventDescriptions(*document);
    EXPECT_EQ(eventDescriptions(opened), edited);
    EXPECT_EQ(errandsOf(opened).size(), 150 - 38);
    for (CalendarDocument *each : {document.get(), &opened}) {
        each->undoManager()->undo();
        each->undoManager()->undo();
        EventLoopTurn::finish();
    }
    EXPECT_EQ(eventDescriptions(*document), asSaved);
    EXPECT_EQ(eventDescriptions(opened), asSaved);
    for (CalendarDocument *each : {document.get(), &opened}) {
        each->undoManager()->redo();
        each->undoManager()->redo();
        EventLoopTurn::finish();
    }
    EXPECT_EQ(eventDescriptions(opened), edited);

    ASSERT_FALSE(DocumentPackage::saveAs(opened, packagePath(QStringLiteral("Edited"))));
    DocumentOpenResult again = reopen(packagePath(QStringLiteral("Edited")));
    ASSERT_TRUE(again.document) << (again.error ? again.error->detail.toStdString() : "");
    EXPECT_EQ(eventDescriptions(*again.document), edited);
}

// A document saved by the release before this store format (5.0.5, format
// 5), beside the events as that release described them once made
// (eventDescriptions): it opens with every event as it was, its files
// untouched, and saved by this release it comes back the same again.
TEST_F(StoredEventsTest, ADocumentOfTheFormatBeforeOpensWithEveryEventAsItWas)
{
    const QString fixtures = QStringLiteral(DOCUMENT_FIXTURES);
    QFile described(fixtures + QStringLiteral("/EventsOfEveryKind.txt"));
    ASSERT_TRUE(described.open(QIODevice::ReadOnly));
    const QStringList saved =
        QString::fromUtf8(described.readAll()).trimmed().split(QStringLiteral("\n\n"));
    const QString path = packagePath(QStringLiteral("Before"));
    const std::map<QString, QByteArray> files = filesIn(fixtures + QStringLiteral("/EventsOfEveryKind.orvane"));
    ASSERT_FALSE(files.empty());
    for (const auto &[name, bytes] : files) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(QDir(path).filePath(name)).path()));
        writeFile(QDir(path).filePath(name), bytes);
    }
    ASSERT_TRUE(files.at(DocumentStoreFileName).contains("format=\"5\""));

    prompter.answerAlertWithButton(QStringLiteral("OK"));
    DocumentOpenResult opened = reopen(path);
    ASSERT_TRUE(opened.document) << (opened.error ? opened.error->detail.toStdString() : "");
    ASSERT_EQ(prompter.alerts().size(), 1u);
    EXPECT_TRUE(prompter.alerts().back().messageText.contains(QStringLiteral("was saved by an older")));
    EXPECT_EQ(eventDescriptions(*opened.document), saved);
    expectEventsOfEveryKind(*opened.document);
    EXPECT_EQ(filesIn(path), files) << "opening writes nothing";

    const QString after = packagePath(QStringLiteral("After"));
    ASSERT_FALSE(DocumentPackage::saveAs(*opened.document, after));
    EXPECT_TRUE(filesIn(after).at(DocumentStoreFileName).contains(currentFormat()));
    DocumentOpenResult again = reopen(after);
    ASSERT_TRUE(again.document) << (again.error ? again.error->detail.toStdString() : "");
    EXPECT_EQ(prompter.alerts().size(), 1u) << "saved by this release: no question";
    EXPECT_EQ(eventDescriptions(*again.document), saved);
}
