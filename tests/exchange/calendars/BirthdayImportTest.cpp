/*
 * Feeds vCard text to the birthday import and compares the document's dump, the report and the
 * alerts with what each card should give. Most tests write the cards to a file through importVcf
 * and read the events back as tab-separated lines; one calls VCardReader directly to bound its
 * running time. The table of sample cards is shared, and later tests pick rows from it by
 * position. Card numbers in reports and messages count from 1 in file order, with skipped cards
 * counted too.
 */
#include "CalendarImportFixture.h"

#include "exchange/calendars/BirthdayImportController.h"
#include "model/Event.h"
#include "platform/prompt/ScriptedPrompter.h"
#include "support/BoundedRun.h"
#include "platform/strings/LocalizedString.h"
#include "platform/strings/StringFormat.h"
#include "support/OneUndoStep.h"

namespace {

struct CardCase
{
    const char *name;
    QByteArray card;
    // The event's line of the dump without its identifier, or empty when
    // the card makes none.
    QString event;
};

// Later tests take rows 0, 3, 7, 8 and 9 by position, so a new row belongs at the end. The
// expected lines also show the rules: the given name goes before the family name (=FC is ü in
// ISO-8859-1), an organisation gives its first part alone, and a birthday without a year starts in
// 2008, the document's year. A birthday on 29 February repeats on the last day of February
// (BYMONTHDAY=-1), because a plain yearly rule would skip common years.
const QList<CardCase> CardCases{
    {"vCard 2.1 with quoted-printable and a charset",
     "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:M=FCller;J=FCrgen\r\n"
     "BDAY:19700412\r\nEND:VCARD\r\n",
     "series\t1\t19700412\t19700412\tJürgen Müller's Birthday\tRRULE:FREQ=YEARLY;INTERVAL=1;WKST=SU\t"},
    {"vCard 2.1 soft line break",
     "BEGIN:VCARD\r\nVERSION:2.1\r\nN;QUOTED-PRINTABLE:Lo=\r\nng;Ann\r\nBDAY:1970-04-12\r\nEND:VCARD\r\n",
     "series\t1\t19700412\t19700412\tAnn Long's Birthday\tRRULE:FREQ=YEARLY;INTERVAL=1;WKST=SU\t"},
    {"vCard 3.0 folded, escaped",
     "BEGIN:VCARD\r\nVERSION:3.0\r\nN:O\\;Brien;Pa\r\n t\r\nFN:Pat O;Brien\r\nBDAY:1970-04-12\r\nEND:VCARD\r\n",
     "series\t1\t19700412\t19700412\tPat O;Brien's Birthday\tRRULE:FREQ=YEARLY;INTERVAL=1;WKST=SU\t"},
    {"vCard 4.0 without a year",
     "BEGIN:VCARD\r\nVERSION:4.0\r\nN:Doe;Jane;;;\r\nBDAY:--0412\r\nEND:VCARD\r\n",
     "series\t1\t20080412\t20080412\tJane Doe's Birthday\tRRULE:FREQ=YEARLY;INTERVAL=1;WKST=SU\t"},
    {"date-time birthday",
     "BEGIN:VCARD\r\nVERSION:4.0\r\nN:Roe;Rick;;;\r\nBDAY:19700412T103000Z\r\nEND:VCARD\r\n",
     "series\t1\t19700412\t19700412\tRick Roe's Birthday\tRRULE:FREQ=YEARLY;INTERVAL=1;WKST=SU\t"},
    {"formatted name when N is empty",
     "BEGIN:VCARD\r\nVERSION:3.0\r\nN:;;;;\r\nFN:Prince\r\nORG:Band\r\nBDAY:1958-06-07\r\nEND:VCARD\r\n",
     "series\t1\t19580607\t19580607\tPrince's Birthday\tRRULE:FREQ=YEARLY;INTERVAL=1;WKST=SU\t"},
    {"organisation only",
     "BEGIN:VCARD\r\nVERSION:3.0\r\nN:;;;;\r\nORG:Acme;Sales\r\nBDAY:1990-01-02\r\nEND:VCARD\r\n",
     "series\t1\t19900102\t19900102\tAcme's Birthday\tRRULE:FREQ=YEARLY;INTERVAL=1;WKST=SU\t"},
    {"no name is skipped", "BEGIN:VCARD\r\nVERSION:3.0\r\nN:;;;;\r\nBDAY:1990-01-02\r\nEND:VCARD\r\n", {}},
    {"no birthday is skipped", "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Doe;John;;;\r\nEND:VCARD\r\n", {}},
    {"a picture is passed over",
     "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Doe;Jo;;;\r\nPHOTO;ENCODING=b;TYPE=JPEG:!!notbase64!!\r\nBDAY:1980-02-29\r\n"
     "END:VCARD\r\n",
     "series\t1\t19800229\t19800229\tJo Doe's Birthday\tRRULE:FREQ=YEARLY;INTERVAL=1;BYMONTH=2;BYMONTHDAY=-1;WKST=SU\t"},
    {"a year marked as omitted is no year",
     "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Doe;Al;;;\r\nBDAY;X-APPLE-OMIT-YEAR=1604:1604-03-15\r\nEND:VCARD\r\n",
     "series\t1\t20080315\t20080315\tAl Doe's Birthday\tRRULE:FREQ=YEARLY;INTERVAL=1;WKST=SU\t"},
};

class BirthdayImportTest : public CalendarImportFixture
{
protected:
    // The event loop's turn is finished before returning, so work the import left to the loop is
    // done when a test looks at the document. Each call writes to the same file name, so a second
    // import in one test reads its own cards.
    ImportReport importVcf(const QByteArray &cards)
    {
        const ImportReport report =
            importHub->birthdayImportController().importFromFiles({writeFile(QStringLiteral("people.vcf"), cards)});
        EventLoopTurn::finish();
        return report;
    }

    // Keeps fields 0 to 6 of each line and drops field 7, the identifier. Field 6 is empty for
    // these events, which is why the expected lines end in a tab.
    QStringList eventsWithoutIdentifiers()
    {
        QStringList lines;
        for (const QString &line : events())
            lines.append(line.section(u'\t', 0, 6));
        return lines;
    }
};

} // namespace

TEST_F(BirthdayImportTest, CardsBecomeYearlyBirthdays)
{
    for (const CardCase &example : CardCases) {
        SCOPED_TRACE(example.name);
        // Each card gets a document of its own; otherwise the events of earlier rows would show up
        // in this row's dump.
        useDocument(newDocument());
        importVcf(example.card);
        EXPECT_EQ(eventsWithoutIdentifiers(), example.event.isEmpty() ? QStringList() : QStringList{example.event});
    }
}

// Each line is looked at once, and nothing is kept per line: a value folded
// over a quarter of a million lines took two minutes, a text of nothing but
// line breaks 25 s and a gigabyte.
TEST(VCardReader, ReadsLongFoldedValuesAndEndlessLineBreaksInOnePass)
{
    // A good card follows each difficult text, so one person read shows that the reader found its
    // way on to the next card.
    const QByteArray nextCard = CardCases.at(3).card;
    const struct
    {
        const char *name;
        QByteArray text;
        qsizetype people;
        // Numbers of the cards passed over. The endless value costs its own card, number 1, while
        // bare line breaks are no card and so count as none skipped.
        QList<int> skipped;
    } cases[] = {
        {"a quoted-printable value folded over 200,000 lines",
         "BEGIN:VCARD\r\nVERSION:2.1\r\nN;ENCODING=QUOTED-PRINTABLE:" + QByteArray("a=\r\n").repeated(200000) +
             "b\r\nBDAY:1970-01-01\r\nEND:VCARD\r\n" + nextCard,
         1, {1}},
        {"16 MB of line breaks", QByteArray(16 * 1024 * 1024, '\n') + nextCard, 1, {}},
    };
    for (const auto &example : cases) {
        SCOPED_TRACE(example.name);
        // The work owns a copy of the text and a share of the result, so neither depends on this
        // loop's variables should it run past the five seconds.
        auto read = std::make_shared<VCardFile>();
        ASSERT_TRUE(
            endsWithin(std::chrono::seconds(5), [read, text = example.text] { *read = VCardReader::read(text); }));
        EXPECT_EQ(read->people.size(), example.people);
        EXPECT_EQ(read->skipped, example.skipped);
    }
}

TEST_F(BirthdayImportTest, ACardWithoutUidIsKnownByItsNames)
{
    // Field 7 onward is the identifier, made up here because the card has no UID. The same card
    // must give the same identifier again, or the second import would add a second event.
    importVcf(CardCases.at(3).card);
    const QString identifier = events().value(0).section(u'\t', 7);
    EXPECT_TRUE(identifier.startsWith(QStringLiteral("vcard-")));
    importVcf(CardCases.at(3).card);
    EXPECT_EQ(events().size(), 1);
}

TEST_F(BirthdayImportTest, ReimportingMovesTheSameEventAndKeepsItsTitle)
{
    importVcf("BEGIN:VCARD\r\nVERSION:4.0\r\nUID:p1\r\nN:Doe;Jane;;;\r\nBDAY:1970-04-12\r\nEND:VCARD\r\n");
    // The card's UID serves as the event's sync identifier, which is how the second import finds
    // the event to change.
    auto *made = dynamic_cast<Event *>(calendar().eventWithSyncServicesID(QStringLiteral("p1")));
    ASSERT_NE(made, nullptr);
    made->setUserVerifyBeforeChanges(false);
    made->setTitle(QStringLiteral("Mum"));
    EventLoopTurn::finish();
    ASSERT_EQ(made->title(), QStringLiteral("Mum"));
    // Same UID, another day: the date must follow the card from 12 April 1970 to 13 May 1971,
    // while the title the user typed stays.
    const ImportReport again =
        importVcf("BEGIN:VCARD\r\nVERSION:4.0\r\nUID:p1\r\nN:Doe;Jane;;;\r\nBDAY:1971-05-13\r\nEND:VCARD\r\n");
    EXPECT_EQ(again.updated, 1);
    EXPECT_EQ(again.created, 0);
    EXPECT_EQ(eventsWithoutIdentifiers(),
              QStringList{"series\t1\t19710513\t19710513\tMum\tRRULE:FREQ=YEARLY;INTERVAL=1;WKST=SU\t"});
}

TEST_F(BirthdayImportTest, OversizedLinesAndCardsAreSkipped)
{
    // Four cards, three of them bad: the first has a line of 70 KiB, the second adds up twenty
    // lines of 60 KiB to about 1.2 MB, and the fourth breaks off without END:VCARD. The third is
    // good, which gives the skipped numbers 1, 2 and 4 and one event created.
    const QByteArray longLine = "NOTE:" + QByteArray(70 * 1024, 'x') + "\r\n";
    QByteArray bigCard = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Big;Bo;;;\r\nBDAY:1970-01-01\r\n";
    for (int line = 0; line < 20; ++line)
        bigCard += "NOTE:" + QByteArray(60 * 1024, 'y') + "\r\n";
    bigCard += "END:VCARD\r\n";
    const ImportReport report =
        importVcf("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Long;Lo;;;\r\nBDAY:1970-01-01\r\n" + longLine + "END:VCARD\r\n" +
                  bigCard + CardCases.at(3).card + "BEGIN:VCARD\r\nN:Cut;Off;;;\r\n");
    EXPECT_EQ(report.invalidLines, (QList<int>{1, 2, 4}));
    EXPECT_EQ(report.created, 1);
}

// The question before the import says which cards were skipped and why, in
// the words for their number: one damaged by a line too long, three whose
// birthday is no day (29 February of a common year, years 0 and 10000).
TEST_F(BirthdayImportTest, SkippedCardsAreToldWithWhyBeforeTheImport)
{
    // `name` becomes the family name, with the same given name for all, and `lines` must bring
    // their own line ends.
    const auto card = [](const QByteArray &name, const QByteArray &lines) {
        return "BEGIN:VCARD\r\nVERSION:3.0\r\nN:" + name + ";Al;;;\r\n" + lines + "END:VCARD\r\n";
    };
    const ImportReport report =
        importVcf(card("Long", "BDAY:1970-01-01\r\nNOTE:" + QByteArray(70 * 1024, 'x') + "\r\n") +
                  card("Leap", "BDAY:1900-02-29\r\n") + card("Zero", "BDAY:0000-01-01\r\n") +
                  card("Far", "BDAY:10000-01-01\r\n") + CardCases.at(3).card);
    EXPECT_EQ(report.created, 1);
    EXPECT_EQ(report.invalidLines, (QList<int>{1, 2, 3, 4}));
    ASSERT_EQ(answers.alerts().size(), 1);
    const QString question = answers.alerts().first();
    // Card 1 is told as damaged, with its count and position, and cards 2 to 4 as undated. 1900
    // was no leap year, being divisible by 100 but not by 400. The one good card left gives the
    // question its singular form.
    for (const QString &told : {ovString(QStringLiteral("ImportAddrBookConfirmOneMsg")),
                                stringWithFormat(ovString(QStringLiteral("ImportSkippedOneCardMsg")), {1, 1}),
                                stringWithFormat(ovString(QStringLiteral("ImportUndatedCardsMsg")), {3, "2, 3, 4"})})
        EXPECT_TRUE(question.contains(told)) << told.toStdString() << "\nin\n" << question.toStdString();
}

// 29 February, with a year or without, shows every year: on 28 February in
// common years.
TEST_F(BirthdayImportTest, TwentyNinthOfFebruaryShowsEveryYear)
{
    const QByteArray withoutYear = "BEGIN:VCARD\r\nVERSION:4.0\r\nN:Roe;Mo;;;\r\nBDAY:--0229\r\nEND:VCARD\r\n";
    // Four years from 2009 take in three common years and the leap year 2012.
    useDocument(newDocument(CalendarDate(2009, 1, 1), 48));
    importVcf(CardCases.at(9).card + withoutYear);
    // The range reaches from 28 February to 1 March, so a single expected line also shows that
    // neither birthday slipped to 1 March. The day is written as a number: 2009 * 10000 + 228 is
    // 20090228.
    for (int year : {2009, 2010, 2011})
        EXPECT_EQ(EventDump::days(calendar(), CalendarDate(year, 2, 28), CalendarDate(year, 3, 1)),
                  QStringLiteral("%1\tJo Doe's Birthday\tMo Roe's Birthday").arg(year * 10000 + 228));
    EXPECT_EQ(EventDump::days(calendar(), CalendarDate(2012, 2, 28), CalendarDate(2012, 3, 1)),
              QStringLiteral("20120229\tJo Doe's Birthday\tMo Roe's Birthday"));
}

TEST_F(BirthdayImportTest, NoBirthdaysSayOnlySoAndDecliningChangesNothing)
{
    importVcf(CardCases.at(8).card);
    EXPECT_EQ(answers.alerts().size(), 1);
    EXPECT_TRUE(events().isEmpty());

    // This prompter takes over from the fixture's for the rest of the test, and the second button
    // is the one that declines.
    ScriptedPrompter prompter;
    prompter.answerAlert(AlertAnswer::Second);
    const ScopedPrompter scripted(prompter);
    const ImportReport declined = importVcf(CardCases.at(3).card);
    EXPECT_TRUE(declined.cancelled);
    EXPECT_TRUE(events().isEmpty());
}

// Cards that give a birthday but no name to title it with were found: the
// user is told why none was added, not that none was found.
TEST_F(BirthdayImportTest, BirthdaysWithoutANameAreToldAsSuch)
{
    // The same nameless card twice, so the message must give the count 2 and the positions 1 and
    // 2.
    const QByteArray nameless = CardCases.at(7).card;
    importVcf(nameless + nameless);
    ASSERT_EQ(answers.alerts().size(), 1);
    const QString told = answers.alerts().first();
    EXPECT_FALSE(told.contains(ovString(QStringLiteral("ImportAddrBookEmptyImportMsg")))) << told.toStdString();
    EXPECT_TRUE(told.contains(ovString(QStringLiteral("ImportAddrBookNoneAddedMsg")))) << told.toStdString();
    EXPECT_TRUE(told.contains(stringWithFormat(ovString(QStringLiteral("ImportNamelessCardsMsg")), {2, "1, 2"})))
        << told.toStdString();
    EXPECT_TRUE(events().isEmpty());
}

TEST_F(BirthdayImportTest, AnImportIsOneNamedUndoStep)
{
    // Pending work is finished first and the undo stack emptied after it, so that steps from
    // setting up the document are not counted with the import's. Two cards are then imported, as a
    // single event could not show that several share one step.
    EventLoopTurn::finish();
    document->undoManager()->removeAllActions();
    const auto snapshot = [this] { return dump().toStdString(); };
    const std::string before = snapshot();
    importVcf(CardCases.at(0).card + CardCases.at(3).card);
    expectOneUndoStep(*document->undoManager(), snapshot, before, "ImportEventsActionName");
}
