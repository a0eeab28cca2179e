#include "CalendarImportFixture.h"
#include "CancellingPrompter.h"

#include "exchange/calendars/CalendarFileSources.h"
#include "exchange/calendars/ExpansionBudget.h"
#include "support/ProcessThreads.h"
#include "support/ScriptedCalendarImportPanels.h"
#include "support/TemporaryDataFolders.h"

#include <QDate>

#include <chrono>
#include <functional>
#include <iostream>

namespace {

using namespace std::chrono_literals;

// Calendar files made to keep one phase of the reading busy, each as the
// users who were sent them would meet them: a series leaving out a million
// dates, a line each (the lines read, given to libical, the dates read); a
// series adding a million dates on one line (the line split); three hundred
// zones whose changes of offset rules drive (the zones checked, then
// worked out as the events are read through them); two thousand series
// every second (walked and copied up to what one import makes). Their
// times name a zone, which each is read through.
struct HostileFile
{
    const char *name;
    std::function<QByteArray()> text;
};

QByteArray calendar(const QByteArray &components)
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//test//EN\r\n" + components + "END:VCALENDAR\r\n";
}

// A million instants a minute apart from 2008 on, as a series' dates.
QByteArrayList millionInstants()
{
    QByteArrayList instants;
    instants.reserve(1000000);
    const QDateTime first(QDate(2008, 1, 1), QTime(9, 0));
    for (int minute = 0; minute < 1000000; ++minute)
        instants.append(first.addSecs(qint64(minute) * 60).toString(u"yyyyMMdd'T'HHmmss").toLatin1());
    return instants;
}

const HostileFile HostileFiles[] = {
    {"a million dates left out a line each",
     [] {
         return calendar(icsEvent("UID:x\r\nSUMMARY:X\r\nDTSTART;TZID=America/New_York:20080101T090000\r\n"
                                  "RRULE:FREQ=DAILY\r\nEXDATE;TZID=America/New_York:" +
                                  millionInstants().join("\r\nEXDATE;TZID=America/New_York:") + "\r\n"));
     }},
    {"a million dates added on one line",
     [] {
         return calendar(icsEvent("UID:r\r\nSUMMARY:R\r\nDTSTART;TZID=America/New_York:20080101T090000\r\n"
                                  "RDATE;TZID=America/New_York:" +
                                  millionInstants().join(',') + "\r\n"));
     }},
    {"three hundred zones driven by rules",
     [] {
         QByteArray zones;
         QByteArray events;
         for (int zone = 0; zone < 300; ++zone) {
             const QByteArray name = "Zone" + QByteArray::number(zone);
             zones += "BEGIN:VTIMEZONE\r\nTZID:" + name +
                      "\r\nBEGIN:STANDARD\r\nDTSTART:19010101T030000\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\n"
                      "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\nEND:STANDARD\r\nBEGIN:DAYLIGHT\r\n"
                      "DTSTART:19010101T020000\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\n"
                      "RRULE:FREQ=MONTHLY;BYDAY=-1SU\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n";
             events += icsEvent("UID:z" + QByteArray::number(zone) + "\r\nSUMMARY:Z\r\nDTSTART;TZID=" + name +
                                ":20080105T093000\r\nRRULE:FREQ=WEEKLY;BYDAY=MO,WE\r\n");
         }
         return calendar(zones + events);
     }},
    {"two thousand series every second in another zone",
     [] {
         QByteArray series;
         for (int index = 0; index < 2000; ++index)
             series += icsEvent("UID:s" + QByteArray::number(index) +
                                "\r\nSUMMARY:S\r\nDTSTART;TZID=America/New_York:20080101T090000\r\n"
                                "RRULE:FREQ=SECONDLY\r\n");
         return calendar(series);
     }},
};

// How the file reaches the reading: chosen as a calendar file, or put in
// the user's holiday folder and read with the holiday lists.
enum class Route { CalendarFile, HolidayList };

struct Case
{
    const HostileFile *file;
    Route route;
};

void PrintTo(const Case &example, std::ostream *out)
{
    *out << example.file->name << (example.route == Route::CalendarFile ? " as a calendar file" : " as a holiday list");
}

QList<Case> cases()
{
    QList<Case> all;
    for (const HostileFile &file : HostileFiles)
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
