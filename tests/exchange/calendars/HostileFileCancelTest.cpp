#include "CalendarImportFixture.h"
#include "CancellingPrompter.h"
#include "HostileCalendarFiles.h"

#include "exchange/calendars/CalendarFileSources.h"
#include "exchange/calendars/ExpansionBudget.h"
#include "support/ProcessThreads.h"
#include "support/ScriptedCalendarImportPanels.h"
#include "support/TemporaryDataFolders.h"

#include <chrono>
#include <iostream>

namespace {

using namespace std::chrono_literals;

// How the file reaches the reading: chosen as a calendar file, or put in
// the user's holiday folder and read with the holiday lists.
enum class Route { CalendarFile, HolidayList };

struct Case
{
    const HostileCalendarFile *file;
    Route route;
};

void PrintTo(const Case &example, std::ostream *out)
{
    *out << example.file->name << (example.route == Route::CalendarFile ? " as a calendar file" : " as a holiday list");
}

QList<Case> cases()
{
    QList<Case> all;
    for (const HostileCalendarFile &file : HostileCalendarFiles)
        for (const Route route : {Route::CalendarFile, Route::HolidayList})
            all.append({&file, route});
    return all;
}

class HostileFileCancelTest : public CalendarImportFixture, public ::testing::WithParamInterface<Case>
{
protected:
    // The file where its route reads it from.
    QString place(const QByteArray &text)
    {
        if (GetParam().route == Route::CalendarFile)
            return writeFile(QStringLiteral("hostile.ics"), text);
        const QDir data(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
        EXPECT_TRUE(data.mkpath(QStringLiteral("Holidays")));
        QFile list(data.filePath(QStringLiteral("Holidays/Hostile.ics")));
        EXPECT_TRUE(list.open(QIODevice::WriteOnly) && list.write(text) == text.size());
        return list.fileName();
    }

    // Imports it in the window's way; true when the import says it was
    // cancelled.
    bool import(const QString &path)
    {
        if (GetParam().route == Route::CalendarFile)
            return importHub->systemCalendarImportController()
                .importFromFiles({path}, ImportedEventWriter::Existing::Copied)
                .cancelled;
        ScriptedCalendarImportPanels sheets;
        importHub->setCalendarImportPanels(&sheets);
        importHub->importHolidays();
        importHub->setCalendarImportPanels(nullptr);
        return sheets.holidaySheets == 0;
    }

    const TemporaryDataFolders folders;
};

} // namespace

// Cancel during the reading of each file, by either route, ends the
// reading: the processor time spent after it is less than half of what the
// whole reading takes (judged against the same file read here, not the
// clock), where a reading that went on would spend three quarters; nothing
// is made and no thread is left running. Cancel comes a quarter of the way
// into the reading's work, by the clock, which a busy machine stretches: it
// comes earlier into the work then, never after.
TEST_P(HostileFileCancelTest, CancelEndsTheReadingOfEveryPhase)
{
    const QString path = place(GetParam().file->text());
    const qint64 beforeReading = processorMilliseconds();
    {
        ExpansionBudget budget;
        CalendarFileSources::read({path}, calendar().startDate(), calendar().endDate(), budget);
    }
    const qint64 reading = processorMilliseconds() - beforeReading;

    const qsizetype threadsBefore = processThreads();
    CancellingPrompter prompter(std::chrono::milliseconds(reading / 4));
    const ScopedPrompter cancelling(prompter);
    const bool cancelled = import(path);
    ASSERT_TRUE(prompter.cancelled()) << "the reading ended before Cancel";
    const qint64 workSinceCancel = prompter.workSinceCancel();
    EventLoopTurn::finish();
    std::cout << "reading " << reading << " ms of processor time, after Cancel " << workSinceCancel << " ms\n";
    RecordProperty("readingMilliseconds", int(reading));
    RecordProperty("workAfterCancelMilliseconds", int(workSinceCancel));
    EXPECT_TRUE(cancelled);
    EXPECT_LT(workSinceCancel, reading / 2) << "the reading went on after Cancel";
    EXPECT_TRUE(events().isEmpty()) << "Cancel came after the reading";
    EXPECT_EQ(processThreadsOnceDownTo(threadsBefore), threadsBefore) << "a reader was left running";
    EXPECT_TRUE(prompter.alerts().isEmpty()) << prompter.alerts().join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Files, HostileFileCancelTest, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case> &info) {
                             QString name = QString::fromLatin1(info.param.file->name) +
                                            (info.param.route == Route::CalendarFile
                                                 ? QStringLiteral("_as_a_calendar_file")
                                                 : QStringLiteral("_as_a_holiday_list"));
                             name.replace(u' ', u'_');
                             return name.toStdString();
                         });
