#include "CalendarImportFixture.h"

#include "exchange/ExchangeConstants.h"
#include "exchange/calendars/ImportedEventsRun.h"
#include "platform/prompt/ScriptedPrompter.h"
#include "platform/runloop/DetachedWork.h"
#include "platform/strings/LocalizedString.h"

#include <QSemaphore>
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

// A reading that cannot be stopped (it waits in a call it cannot leave, as a
// file on a server that stopped answering) does not hold the import: Cancel
// ends the run within a second, the panel saying it stops meanwhile, and the
// reading goes on alone with what it owns until it returns.
TEST_F(ImportedEventsRunTest, CancelLeavesBehindAReadingThatDoesNotStop)
{
    const auto gate = std::make_shared<QSemaphore>();
    ScriptedPrompter prompter;
    prompter.cancelNextProgressAfter(2);
    const ScopedPrompter scripted(prompter);
    const int runningBefore = DetachedWork::running();
    // It gives up by itself after a minute, so that a run that waits for it
    // fails rather than hangs.
    const auto gaveUp = std::make_shared<std::atomic_bool>(false);
    const std::optional<int> read =
        run.readOffMainThread<int>(QStringLiteral("Reading"), [gate, gaveUp](const std::atomic_bool &) {
            if (gate->tryAcquire(1, 60000))
                return 1;
            *gaveUp = true;
            return 2;
        });
    EXPECT_FALSE(*gaveUp) << "the run waited for the reading";
    EXPECT_FALSE(read.has_value());
    EXPECT_TRUE(run.unread().cancelled);
    ASSERT_EQ(prompter.progressPanels().size(), 1u);
    EXPECT_TRUE(prompter.progressPanels().at(0).messages.contains(ovString(ImportAborting)));
    EXPECT_TRUE(prompter.progressPanels().at(0).closed);
    EXPECT_EQ(DetachedWork::running(), runningBefore + 1) << "the reading goes on";

    gate->release();
    EXPECT_TRUE(QTest::qWaitFor([runningBefore] { return DetachedWork::running() == runningBefore; }, 60000));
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
