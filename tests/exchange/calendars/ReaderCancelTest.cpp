#include "CalendarImportFixture.h"
#include "CancellingPrompter.h"

#include "exchange/legacy/ImportOV4Controller.h"
#include "support/LegacyFileWriter.h"
#include "support/ProcessThreads.h"
#include "support/ScopedDefaultLocale.h"
#include "support/ScriptedCalendarImportPanels.h"
#include "support/TemporaryDataFolders.h"

#include <chrono>
#include <functional>

namespace {

// The tests' pictures go to folders of their own, not the user's library.
constexpr auto PicturesElsewhere = ImportOV4Controller::PictureDestination::OtherFolder;

using namespace std::chrono_literals;

class ReaderCancelTest;

// A reader kept busy for seconds, and the import that reads it; true when
// the import says it was cancelled.
struct BusyReader
{
    const char *name;
    std::function<bool(ReaderCancelTest &)> import;
};

void PrintTo(const BusyReader &reader, std::ostream *out)
{
    *out << reader.name;
}

// Inputs of the largest size the readers take, or that never end, each
// read in its own import, which Cancel stops while it reads.
class ReaderCancelTest : public CalendarImportFixture, public ::testing::WithParamInterface<BusyReader>
{
public:
    using CalendarImportFixture::calendarText;
    using CalendarImportFixture::importHub;
    using CalendarImportFixture::importText;
    using CalendarImportFixture::path;
    using CalendarImportFixture::writeFile;

    // About 64 MB of events, each with a long description.
    static QByteArray largeCalendar()
    {
        const QByteArray description = "DESCRIPTION:" + QByteArray(600, 'd') + "\r\n";
        QByteArray events;
        for (int event = 0; event < 90000; ++event)
            events += icsEvent("UID:e" + QByteArray::number(event) + "\r\nSUMMARY:Event\r\n" + description +
                               "DTSTART;VALUE=DATE:20080101\r\n");
        return calendarText(events);
    }

    bool importCalendarFile(const QString &path)
    {
        return importHub->systemCalendarImportController()
            .importFromFiles({path}, ImportedEventWriter::Existing::Copied)
            .cancelled;
    }

    const ScopedDefaultLocale users{QLocale(QStringLiteral("en_US"))};
};

const BusyReader BusyReaders[] = {
    {"the lines of a large calendar file",
     [](ReaderCancelTest &test) {
         return test.importCalendarFile(test.writeFile(QStringLiteral("large.ics"), ReaderCancelTest::largeCalendar()));
     }},
    {"an event text file of a row of millions of fields, then rows",
     [](ReaderCancelTest &test) {
         const QByteArray rows = "Tabs\t1\t1/1/08\t1/1/08" + QByteArray(30000000, '\t') + '\n' +
                                 QByteArray("a\t1\t1/1/08\t1/1/08\n").repeated(1700000);
         return test.importText(rows).cancelled;
     }},
    {"a large vCard file",
     [](ReaderCancelTest &test) {
         const QByteArray card = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann Example\r\nBDAY:1970-04-12\r\nEND:VCARD\r\n";
         return test.importHub->birthdayImportController()
             .importFromFiles({test.writeFile(QStringLiteral("cards.vcf"), card.repeated(64000000 / card.size()))})
             .cancelled;
     }},
    {"a large holiday list",
     [](ReaderCancelTest &test) {
         const TemporaryDataFolders folders;
         const QDir data(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
         if (!data.mkpath(QStringLiteral("Holidays")))
             return false;
         QFile list(data.filePath(QStringLiteral("Holidays/Large.ics")));
         if (!list.open(QIODevice::WriteOnly) || list.write(ReaderCancelTest::largeCalendar()) < 0)
             return false;
         list.close();
         ScriptedCalendarImportPanels sheets;
         test.importHub->setCalendarImportPanels(&sheets);
         test.importHub->importHolidays();
         test.importHub->setCalendarImportPanels(nullptr);
         return sheets.holidaySheets == 0;
     }},
    {"a large document of the previous version",
     [](ReaderCancelTest &test) {
         QList<legacy::Hunk> hunks;
         const QByteArray text(500, 't');
         for (quint32 event = 1; event <= 100000; ++event)
             hunks.append({"Evnt", event,
                           legacy::eventRecord({.id = event, .text = text, .instances = {{{2008, 3, 3}}}})});
         ImportOV4Controller importer(*test.importHub);
         return importer
             .importOV4FileIntoFolder(test.writeFile(QStringLiteral("Large.ov4"), legacy::document(hunks)),
                                      test.path(QStringLiteral("Pictures")), PicturesElsewhere)
             .cancelled;
     }},
    {"a large event text file of the previous version",
     [](ReaderCancelTest &test) {
         ImportOV4Controller importer(*test.importHub);
         return importer
             .importOV4EventTextFileAtPath(test.writeFile(QStringLiteral("old.txt"),
                                                          QByteArray("3/3/08\tMeeting\n").repeated(4000000)))
             .cancelled;
     }},
};

} // namespace

// Cancel stops each reader itself, in whatever it is reading, within a
// second, before anything is made; no thread is left running after it. The
// second is judged on the work done after Cancel: on a machine shared with
// other work the clock also counts the turns of other processes, so it only
// bounds a wait that never ends.
TEST_P(ReaderCancelTest, CancelEndsTheReadingWithinASecondLeavingNoThread)
{
    const qsizetype threadsBefore = processThreads();
    CancellingPrompter prompter(300ms);
    const ScopedPrompter cancelling(prompter);
    const bool cancelled = GetParam().import(*this);
    ASSERT_TRUE(prompter.cancelled()) << "the reading ended before Cancel";
    const qint64 workSinceCancel = prompter.workSinceCancel();
    const qint64 sinceCancel = prompter.sinceCancel();
    EventLoopTurn::finish();
    EXPECT_TRUE(cancelled);
    EXPECT_LT(workSinceCancel, 1000) << "the reading went on after Cancel";
    EXPECT_LT(sinceCancel, 10000) << "the reading waited on after Cancel";
    EXPECT_TRUE(events().isEmpty()) << "Cancel came after the reading";
    EXPECT_EQ(processThreadsOnceDownTo(threadsBefore), threadsBefore) << "a reader was left running";
    EXPECT_TRUE(prompter.alerts().isEmpty()) << prompter.alerts().join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Readers, ReaderCancelTest, ::testing::ValuesIn(BusyReaders),
                         [](const ::testing::TestParamInfo<BusyReader> &info) {
                             QString name = QString::fromLatin1(info.param.name);
                             name.replace(u' ', u'_').replace(u',', u'_');
                             return name.toStdString();
                         });
