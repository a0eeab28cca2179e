/*
 * Checks that events written to a text file come back unchanged when read into another calendar.
 * The fixture fills a document with difficult events, and its test exports them in both formats
 * under several locales, imports each file into an empty document and compares the dump and the
 * days. Export and import act on the fixture's current document, so the original is moved in and
 * out of that place around each round. A second test starts from birthday cards and follows yearly
 * events that begin long before the calendar.
 */
#include "ExchangeFixture.h"

#include "exchange/calendars/BirthdayImportController.h"
#include "model/CalendarEvent.h"
#include "model/DetachedEvent.h"
#include "model/Recurrence.h"
#include "model/RecurringEvent.h"
#include "support/QStringPrinting.h"
#include "support/ScopedDefaultLocale.h"

namespace {

EventLine timed(const CalendarDate &start, int minutes, const QString &title, const QString &rule = {})
{
    // The end is counted on from the start and may cross midnight: 23:59 plus 1 minute is 0:00 on
    // the next day. Widening to qint64 comes before the multiplication by 60.
    return EventLine{false, start, start.dateByAddingSeconds(qint64(minutes) * 60), title, rule, 0};
}

EventLine allDay(const CalendarDate &first, const CalendarDate &last, const QString &title, const QString &rule = {})
{
    // Both days belong to the event, so one that fills a single day passes the same date twice.
    return EventLine{true, first, last, title, rule, 0};
}

// Every kind of title a file must carry, on all-day and timed events at the
// edges of the day halves, and series with comma rules, exception dates and
// an occurrence edited alone.
class EventFileRoundTripTest : public ExchangeFixture
{
protected:
    EventFileRoundTripTest()
    {
        // Some titles are chosen against the quoting itself: one ends in a backslash, which must
        // not swallow the closing quote, one begins with # and must not become a comment, and one
        // is empty.
        const QList<EventLine> lines{
            allDay(CalendarDate(2008, 3, 7), CalendarDate(2008, 3, 11), QStringLiteral("Trip to \"Lyon\", France")),
            timed(CalendarDate(2008, 3, 5, 9, 30), 75, QStringLiteral("Back\\slash \\\\server\\share\\")),
            timed(CalendarDate(2008, 3, 5, 13, 0), 60, QStringLiteral("Tab\there")),
            allDay(CalendarDate(2008, 3, 12), CalendarDate(2008, 3, 12), QStringLiteral("Line\nfeed")),
            timed(CalendarDate(2008, 3, 12, 0, 5), 10, QStringLiteral("CR LF\r\ninside, and CR\ralone")),
            timed(CalendarDate(2008, 3, 12, 12, 0), 30, QStringLiteral("Café crème à l’Élysée")),
            allDay(CalendarDate(2008, 4, 1), CalendarDate(2008, 4, 2), QStringLiteral("会議 東京")),
            timed(CalendarDate(2008, 4, 3, 23, 59), 1, QStringLiteral("🎉 Party 👩‍👩‍👧")),
            allDay(CalendarDate(2008, 4, 4), CalendarDate(2008, 4, 4), QStringLiteral("#1 priority")),
            allDay(CalendarDate(2008, 4, 5), CalendarDate(2008, 4, 5), QStringLiteral("")),
            timed(CalendarDate(2008, 4, 6, 11, 59), 2, QStringLiteral("  spaced  ")),
            timed(CalendarDate(2008, 4, 7, 8, 0), 15, QStringLiteral("Say \"hi\"")),
            timed(CalendarDate(2008, 3, 3, 19, 0), 90, QStringLiteral("Choir, weekly"),
                  QStringLiteral("RRULE:FREQ=WEEKLY;BYDAY=MO,WE;UNTIL=20080430")),
            allDay(CalendarDate(2008, 1, 31), CalendarDate(2008, 1, 31), QStringLiteral("Rent"),
                   QStringLiteral("RRULE:FREQ=MONTHLY;BYMONTHDAY=1,-1;COUNT=8")),
            timed(CalendarDate(2008, 12, 31, 22, 0), 119, QStringLiteral("New Year's Eve")),
        };
        const QList<CalendarEvent *> made = ToolDocuments::addEventLines(*document, lines);
        // Found by its position in the list above, so a line added before Choir has to move this
        // number too.
        CalendarEvent *choir = made.at(12);
        choir->recurrence()->addExceptionDate(CalendarDate(2008, 3, 19));
        // The occurrences must be made anew after the exception date is added, before the loop
        // looks through them for 24 March, a Monday of the series.
        choir->generateRecurringEventsAndCatalog();
        for (RecurringEvent *occurrence : choir->ovRecurringEvents())
            if (occurrence->startDate() == CalendarDate(2008, 3, 24))
                moved = choir->makeNewDetachedEventFromEvent(occurrence, {}, {}, DetachedEventSelection::Unchanged);
        // A constructor cannot use ASSERT, so a missing occurrence is passed over here and left
        // for the test to report.
        if (moved) {
            moved->setTitle(QStringLiteral("Choir, moved"));
            moved->setStartDateAndTime(CalendarDate(2008, 3, 24, 20, 0));
        }
        EventLoopTurn::finish();
    }

    // What a copy of the calendar read from a file must hold: the file
    // cannot tell a detached occurrence from an event of its own.
    QString expectedDump()
    {
        // Just the kind is rewritten; the times and title of the edited occurrence must still come
        // back exactly.
        return dump().replace(QStringLiteral("detached\t"), QStringLiteral("single\t"));
    }

    // Complements the dump: it lists what falls on each day of the year, so a rule that reads the
    // same but repeats differently is noticed.
    QString days() { return EventDump::days(calendar(), CalendarDate(2008, 1, 1), CalendarDate(2008, 12, 31)); }

    // Stays null when no occurrence falls on the day sought, which is what the test checks first.
    DetachedEvent *moved = nullptr;
};

} // namespace

TEST_F(EventFileRoundTripTest, BothFormsCarryEveryEventExactlyUnderEachLocale)
{
    ASSERT_NE(moved, nullptr);
    // Makes sure the replacement in expectedDump has something to replace, and that the edited
    // time, 20:00 instead of 19:00, is in the original.
    ASSERT_TRUE(dump().contains(QStringLiteral("detached\t0\t200803242000")));
    // Taken before the document is moved away, as both helpers read whichever document is current.
    const QString expected = expectedDump();
    const QString expectedDays = days();
    std::unique_ptr<CalendarDocument> original = std::move(document);
    // Locales that differ in date order, day halves and digits. Writing and reading happen under
    // the same one, so what is compared is the round trip and not the look of the file.
    for (const char *locale : {"en_US", "de_DE", "ja_JP", "ar_EG"}) {
        for (const EventFileFormat format : {EventFileFormat::TabSeparated, EventFileFormat::CommaSeparated}) {
            SCOPED_TRACE(std::string(locale) + (format == EventFileFormat::TabSeparated ? " tab" : " comma"));
            const ScopedDefaultLocale users{QLocale(QString::fromLatin1(locale))};
            useDocument(std::move(original));
            ASSERT_EQ(exportText(QStringLiteral("events.txt"), format), EventFileExportController::Outcome::Written);
            // Taken back before the next useDocument puts an empty document in its place; the
            // following round exports it again.
            original = std::move(document);

            useDocument(newDocument());
            const ImportReport report = importHub->eventFileImportController().importFromTextFile(
                path(QStringLiteral("events.txt")), format);
            EventLoopTurn::finish();
            // Fifteen lines of the list and the edited occurrence, which comes back as an event of
            // its own.
            EXPECT_EQ(report.created, 16);
            EXPECT_TRUE(report.invalidLines.isEmpty()) << report.invalidLines.value(0);
            EXPECT_EQ(dump(), expected) << readFile(path(QStringLiteral("events.txt"))).toStdString();
            EXPECT_EQ(days(), expectedDays);
        }
    }
    // Looked at once after the loops, so it covers the exports and imports of all eight rounds.
    EXPECT_TRUE(answers.alerts().isEmpty()) << answers.alerts().join(u'\n').toStdString();
}

// Birthdays begin in the year of birth, long before the calendar: a text
// file carries them from one calendar of 2026 into another, each on its day.
TEST_F(ExchangeFixture, BirthdaysFromBeforeTheCalendarComeBackThroughATextFileEveryOne)
{
    useDocument(newDocument(CalendarDate(2026, 1, 1), 12));
    const QList<std::pair<QByteArray, QByteArray>> people{
        {"Ames;Ann", "1970-01-05"}, {"Bell;Bo", "1975-03-31"}, {"Cole;Cy", "1980-06-15"}, {"Dunn;Di", "1988-09-09"},
        {"Eyre;Ed", "1992-11-30"},  {"Fox;Flo", "1996-12-31"}, {"Gray;Gus", "2000-02-29"}};
    QByteArray cards;
    // The name supplies the first two parts of N and the three semicolons complete its five.
    for (const auto &[name, day] : people)
        cards += "BEGIN:VCARD\r\nVERSION:3.0\r\nN:" + name + ";;;\r\nBDAY:" + day + "\r\nEND:VCARD\r\n";
    const ImportReport cardsRead =
        importHub->birthdayImportController().importFromFiles({writeFile(QStringLiteral("people.vcf"), cards)});
    EventLoopTurn::finish();
    ASSERT_EQ(cardsRead.created, 7);
    ASSERT_EQ(exportText(QStringLiteral("birthdays.txt"), EventFileFormat::TabSeparated),
              EventFileExportController::Outcome::Written);

    useDocument(newDocument(CalendarDate(2026, 1, 1), 12));
    // The cards' import may have raised alerts of its own, so the text import is held to adding
    // none rather than to there being none.
    const QStringList alertsBefore = answers.alerts();
    const ImportReport textRead = importHub->eventFileImportController().importFromTextFile(
        path(QStringLiteral("birthdays.txt")), EventFileFormat::TabSeparated);
    EventLoopTurn::finish();
    EXPECT_EQ(textRead.created, 7);
    // The starts lie between 1970 and 2000, but each series reaches into 2026, so none counts as
    // outside.
    EXPECT_EQ(textRead.outside, 0);
    EXPECT_EQ(answers.alerts(), alertsBefore) << "nothing was left out";
    // Each on its day of 2026; 29 February falls on the month's last day.
    EXPECT_EQ(EventDump::days(calendar(), CalendarDate(2026, 1, 1), CalendarDate(2026, 12, 31)),
              QStringLiteral("20260105\tAnn Ames's Birthday\n20260228\tGus Gray's Birthday\n20260331\tBo Bell's Birthday\n"
              "20260615\tCy Cole's Birthday\n20260909\tDi Dunn's Birthday\n20261130\tEd Eyre's Birthday\n"
              "20261231\tFlo Fox's Birthday"));
}
