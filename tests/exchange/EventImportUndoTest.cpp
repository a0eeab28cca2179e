/*
 * Imports tab-separated rows into the fixture's document and checks that whatever comes in, whole
 * or cut off by a cancel, forms exactly one undo step with the right name. Each test empties the
 * undo stack, takes a text snapshot, imports, and hands the snapshot to a helper that compares it
 * with the document around the step. The selection and the list of events handed on are checked as
 * well.
 */
#include "ExchangeFixture.h"

#include "exchange/ExchangeConstants.h"
#include "exchange/calendars/ImportedEventsRun.h"
#include "exchange/import/ImportTexts.h"
#include "model/Event.h"
#include "platform/prompt/ScriptedPrompter.h"
#include "platform/strings/LocalizedString.h"
#include "platform/strings/StringFormat.h"
#include "support/OneUndoStep.h"

namespace {

// The first line tells the reader how to parse the dates. Row two is a series of three days, yet
// it counts as one created event, so six rows make six.
const QByteArray SixRows = "#ALLDAY_DATEFORMAT=yyyy-MM-dd\n"
                           "One\t1\t2008-03-01\t2008-03-01\n"
                           "Two\t1\t2008-03-02\t2008-03-02\tRRULE:FREQ=DAILY;COUNT=3\n"
                           "Three\t1\t2008-03-03\t2008-03-03\n"
                           "Four\t1\t2008-03-04\t2008-03-04\n"
                           "Five\t1\t2008-03-05\t2008-03-05\n"
                           "Six\t1\t2008-03-06\t2008-03-06\n";

class EventImportUndoTest : public ExchangeFixture
{
protected:
    // Joins the stored events with what each day of March shows, so an undo that restores the
    // events but leaves the days stale is noticed too.
    std::string snapshot()
    {
        return (dump() + u'\n' + EventDump::days(calendar(), CalendarDate(2008, 3, 1), CalendarDate(2008, 3, 31)))
            .toStdString();
    }

    // Keeps the order of the selection, so comparing the result checks the order as well as the
    // titles.
    QStringList selectedTitles() const
    {
        QStringList titles;
        for (ManagedObject *object : document->selectedEvents())
            titles.append(dynamic_cast<Event *>(object)->title());
        return titles;
    }
};

} // namespace

TEST_F(EventImportUndoTest, AnImportIsOneNamedStepAndItsEventsAreHandedOnSelected)
{
    // Work left over from building the document is finished before the stack is emptied; otherwise
    // it could register as a step beside the import.
    EventLoopTurn::finish();
    document->undoManager()->removeAllActions();
    const std::string before = snapshot();
    const ImportReport report = importText(SixRows);
    EXPECT_EQ(report.created, 6);
    // One entry means one call: the events are handed over together, not one by one.
    ASSERT_EQ(eventList.added.size(), 1);
    EXPECT_EQ(eventList.added.at(0).size(), 6);
    EXPECT_EQ(selectedTitles(), (QStringList{"One", "Two", "Three", "Four", "Five", "Six"}));
    expectOneUndoStep(*document->undoManager(), [this] { return snapshot(); }, before, "ImportEventsActionName");
}

TEST_F(EventImportUndoTest, CancelKeepsWhatWasMadeAsOneStep)
{
    EventLoopTurn::finish();
    document->undoManager()->removeAllActions();
    const std::string before = snapshot();
    QByteArray rows = "#ALLDAY_DATEFORMAT=yyyy-MM-dd\n";
    QStringList titles;
    // Three chunks' worth of rows, so stopping after the first leaves two chunks out.
    for (int row = 0; row < 3 * ImportedEventsRun::ChunkSize; ++row) {
        titles.append(QStringLiteral("Row %1").arg(row));
        rows += titles.last().toUtf8() + "\t1\t2008-03-01\t2008-03-01\n";
    }
    ScriptedPrompter prompter;
    // The file is read under the panel, then the events are made under it,
    // which is looked at before each chunk of them.
    prompter.runNextProgressThrough();
    // The look before the first chunk passes and the one before the second cancels, so exactly one
    // chunk is made.
    prompter.cancelNextProgressAfter(1);
    prompter.answerAlert(AlertAnswer::First);
    const ScopedPrompter scripted(prompter);
    const ImportReport report = importText(rows);
    EXPECT_TRUE(report.cancelled);
    EXPECT_EQ(report.created, ImportedEventsRun::ChunkSize);
    ASSERT_EQ(prompter.progressPanels().size(), 2u);
    EXPECT_TRUE(prompter.progressPanels().at(1).closed);
    // The user is told that the import kept part of the file, how much, and
    // that the rest was left out; the undo step says so too.
    const QString cameIn = ImportTexts::number(ImportedEventsRun::ChunkSize);
    ASSERT_EQ(prompter.alerts().size(), 1u);
    EXPECT_EQ(prompter.alerts().at(0).messageText,
              stringWithFormat(ovString(ImportStoppedTitle), {QStringLiteral("events.txt")}));
    EXPECT_EQ(prompter.alerts().at(0).informativeText, stringWithFormat(ovString(ImportStoppedMsg), {cameIn}));
    EXPECT_EQ(selectedTitles(), titles.mid(0, ImportedEventsRun::ChunkSize));
    EXPECT_EQ(eventList.added.value(0).size(), ImportedEventsRun::ChunkSize);
    // The count is part of the step's name, so the expected name is built from the same formatted
    // number as the alert.
    expectOneUndoStepNamed(*document->undoManager(), [this] { return snapshot(); }, before,
                           stringWithFormat(localizedUndoActionName("ImportStoppedActionName"), {cameIn}));
}
