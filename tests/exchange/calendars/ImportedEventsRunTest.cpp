#include "CalendarImportFixture.h"

#include "exchange/ExchangeConstants.h"
#include "exchange/calendars/ImportedEventsRun.h"
#include "platform/prompt/ScriptedPrompter.h"
#include "platform/strings/LocalizedString.h"
#include "support/ProcessThreads.h"

#include <QElapsedTimer>
#include <QThread>
#include <QTest>

#include <atomic>
#include <new>

namespace {

// A run of the hub's, in sequence while it runs, which the status panel's
// Cancel reaches as it reaches an importer's.
class ImportedEventsRunTest : public CalendarImportFixture, public ImportSequence
{
protected:
    ImportedEventsRunTest() { importHub->setImporter(ImportControllers::Importer::EventFile, this); }

    bool isInImportSequence() const override { return run.running(); }
    void importCancel() override { run.cancel(); }

    ImportedEventsRun run{*importHub};
};

ImportedEvent allDayOn(const CalendarDate &day, const QString &title)
{
    ImportedEvent record;
    record.title = title;
    record.allDay = true;
    record.start = day;
    record.end = day.endOfDay();
    return record;
}

} // namespace

// Cancel stops the reading itself: the work is told, ends at its next look
// at the request, and the run ends with it, the panel saying it stops
// meanwhile; no thread is left behind.
TEST_F(ImportedEventsRunTest, CancelStopsTheReadingAndLeavesNoThreadBehind)
{
    ScriptedPrompter prompter;
    prompter.cancelNextProgressAfter(2);
    const ScopedPrompter scripted(prompter);
    const qsizetype threadsBefore = processThreads();
    const auto sawStop = std::make_shared<std::atomic_bool>(false);
    // It gives up by itself after a minute, so that a run that does not
    // stop it fails rather than hangs.
    const std::optional<int> read =
        run.readOffMainThread<int>(QStringLiteral("Reading"), [sawStop](const std::atomic_bool &stop) {
            QElapsedTimer waited;
            waited.start();
            while (!stop && waited.elapsed() < 60000)
                QThread::msleep(1);
            *sawStop = bool(stop);
            return 1;
        });
    EXPECT_TRUE(*sawStop) << "the reading was not told to stop";
    EXPECT_FALSE(read.has_value());
    EXPECT_TRUE(run.unread().cancelled);
    ASSERT_EQ(prompter.progressPanels().size(), 1u);
    EXPECT_TRUE(prompter.progressPanels().at(0).messages.contains(ovString(ImportAborting)));
    EXPECT_TRUE(prompter.progressPanels().at(0).closed);
    EXPECT_EQ(processThreadsOnceDownTo(threadsBefore), threadsBefore);
}

// A Cancel handled between two steps of one import (in the turn that
// brought a server's last answer, after its fetch ended) holds for the
// steps after it: neither the reading nor the adding goes on. The next
// import starts afresh.
TEST_F(ImportedEventsRunTest, ACancelBetweenTwoStepsOfAnImportStopsTheStepsAfterIt)
{
    ScriptedPrompter prompter;
    const ScopedPrompter scripted(prompter);
    const qsizetype events = document->calendar()->allEvents().size();
    const QList<ImportedEvent> records{allDayOn(CalendarDate(2024, 3, 5), QStringLiteral("Dentist"))};
    {
        const NestedSteps::Step import = run.sequence();
        run.cancel();
        EXPECT_FALSE(run.readOffMainThread<int>(QStringLiteral("Reading"), [](const std::atomic_bool &) { return 1; })
                         .has_value());
        EXPECT_TRUE(run.apply(records, ImportedEventWriter::Existing::Copied, QStringLiteral("Adding")).cancelled);
        EXPECT_EQ(document->calendar()->allEvents().size(), events);
    }
    EXPECT_EQ(run.readOffMainThread<int>(QStringLiteral("Reading"), [](const std::atomic_bool &) { return 1; }), 1);
    EXPECT_FALSE(run.apply(records, ImportedEventWriter::Existing::Copied, QStringLiteral("Adding")).cancelled);
    EXPECT_EQ(document->calendar()->allEvents().size(), events + 1);
}

// Memory that runs out, reading or making the events, ends the import with
// an alert and the document as it was: nothing to undo, nothing to redo.
TEST_F(ImportedEventsRunTest, MemoryThatRunsOutChangesNothingAndIsTold)
{
    EventLoopTurn::finish();
    document->undoManager()->removeAllActions();
    const QString before = dump();

    const std::optional<int> read = run.readOffMainThread<int>(QStringLiteral("Reading"), [](const std::atomic_bool &) -> int {
        throw std::bad_alloc();
    });
    EXPECT_FALSE(read.has_value());
    ImportReport report = run.unread();
    ASSERT_TRUE(report.refusal.has_value());
    EXPECT_EQ(report.refusal->code, DocumentErrorCode::ImportOutOfMemory);
    EXPECT_FALSE(report.cancelled);

    QList<ImportedEvent> records;
    for (int day = 0; day < 3 * ImportedEventsRun::ChunkSize; ++day)
        records.append(allDayOn(CalendarDate(2008, 1, 1).dateByAddingDays(day % 300), QStringLiteral("Day")));
    int taken = 0;
    report = run.apply(records, ImportedEventWriter::Existing::Copied, QStringLiteral("Adding"),
                       [&taken](const ImportedEvent &) {
                           if (++taken > 2 * ImportedEventsRun::ChunkSize)
                               throw std::bad_alloc();
                           return true;
                       });
    EventLoopTurn::finish();
    ASSERT_TRUE(report.refusal.has_value());
    EXPECT_EQ(report.refusal->code, DocumentErrorCode::ImportOutOfMemory);
    EXPECT_EQ(report.created, 0);
    EXPECT_EQ(dump(), before);
    EXPECT_FALSE(document->undoManager()->canUndo());
    EXPECT_FALSE(document->undoManager()->canRedo());
    EXPECT_TRUE(eventList.added.isEmpty()) << "nothing joined the list";
    const QString told = ovString(QStringLiteral("ImportOutOfMemoryErrorReason"));
    ASSERT_EQ(answers.alerts().size(), 2);
    for (const QString &alert : answers.alerts())
        EXPECT_TRUE(alert.contains(told)) << alert.toStdString();
}
