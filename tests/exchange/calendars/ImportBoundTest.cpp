#include "CalendarImportFixture.h"

#include "exchange/ExchangeConstants.h"
#include "exchange/eventfile/EventFileReading.h"
#include "exchange/import/ImportAllowance.h"
#include "exchange/import/ImportTexts.h"
#include "support/BoundedRun.h"
#include "support/ScopedDefaultLocale.h"

#include <malloc.h>

#include <atomic>
#include <thread>

namespace {

// A document over 2008, as a user of en_US has it, whose imports add a
// hundred events' worth: enough to show where an import is cut and how its
// events and occurrences weigh.
class ImportBoundTest : public CalendarImportFixture
{
protected:
    static constexpr int Events = 100;
    static constexpr qint64 MostAdded = Events * ImportCost::Event;

    ImportBoundTest() { importHub->setMostAdded(MostAdded); }

    // The alert's text for the events left out at these places.
    static QString toldLeftOut(const QList<int> &places, qint64 events = Events)
    {
        return ImportTexts::counted(ImportLeftOutOneMsg, ImportLeftOutMsg, places.size(),
                                    {ImportTexts::number(events), ImportTexts::number(places.size()),
                                     ImportTexts::namedNumbers(places)});
    }

    QString lastAlert() const { return answers.alerts().isEmpty() ? QString() : answers.alerts().last(); }

    const ScopedDefaultLocale users{QLocale(QStringLiteral("en_US"))};
};

QList<int> range(int first, int last)
{
    QList<int> numbers;
    for (int number = first; number <= last; ++number)
        numbers.append(number);
    return numbers;
}

// The most heap the process holds above what it held before, sampled while
// the main thread works.
class HeapPeak
{
public:
    HeapPeak()
        : m_before(heldNow())
        , m_sampler([this] {
            while (!m_stop) {
                const size_t held = heldNow();
                m_peak = std::max<size_t>(m_peak, held > m_before ? held - m_before : 0);
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        })
    {
    }
    ~HeapPeak() { stop(); }

    size_t stop()
    {
        m_stop = true;
        if (m_sampler.joinable())
            m_sampler.join();
        return m_peak;
    }

private:
    static size_t heldNow()
    {
        const struct mallinfo2 figures = mallinfo2();
        return figures.uordblks + figures.hblkhd;
    }

    size_t m_before;
    std::atomic_bool m_stop = false;
    std::atomic<size_t> m_peak = 0;
    std::thread m_sampler;
};

} // namespace

// Weekly series the model keeps as series, whose occurrences it makes for
// every week of the calendar: each weighs its event and its other 52 days,
// and the import is cut short at the first that does not fit, and says so.
TEST_F(ImportBoundTest, ACalendarFileOfSeriesIsCutShortAtWhatOneImportAdds)
{
    const int fitting = int(MostAdded / (ImportCost::Event + 52));
    const int series = fitting + 3;
    QByteArray components;
    for (int index = 1; index <= series; ++index)
        components += "BEGIN:VEVENT\r\nUID:w" + QByteArray::number(index) +
                      "\r\nSUMMARY:Choir\r\nDTSTART;VALUE=DATE:20080101\r\nRRULE:FREQ=WEEKLY\r\nEND:VEVENT\r\n";
    const ImportReport report = importIcs(components);
    EXPECT_EQ(report.created, fitting);
    // Each is named by the line it starts on: six lines an event, after the
    // calendar's three opening lines.
    QList<int> lines;
    for (int index = fitting + 1; index <= series; ++index)
        lines.append(4 + 6 * (index - 1));
    EXPECT_EQ(report.leftOut, lines);
    EXPECT_EQ(events().size(), fitting);
    EXPECT_TRUE(lastAlert().contains(toldLeftOut(lines))) << lastAlert().toStdString();
}

// Plain rows of an event text file: the file's limit bounds its bytes, the
// import's what it makes of them. Rows past the cut are left out unread.
TEST_F(ImportBoundTest, AnEventTextFileOfPlainRowsIsCutShortAtWhatOneImportAdds)
{
    QByteArray text = QByteArray("a\t1\t1/1/08\t1/1/08\n").repeated(Events + 1);
    text += "unread\tmaybe\t1/1/08\t1/1/08\n";
    const ImportReport report = importText(text);
    EXPECT_EQ(report.created, Events);
    EXPECT_EQ(report.leftOut, range(Events + 1, Events + 2));
    EXPECT_TRUE(report.invalidLines.isEmpty());
    EXPECT_TRUE(lastAlert().contains(toldLeftOut(report.leftOut))) << lastAlert().toStdString();
}

// A whole event costs several times what an occurrence of a series does,
// and weighs so: beside a daily series over the year, a few plain events
// still fit where occurrences alone would have filled the import.
TEST_F(ImportBoundTest, AWholeEventWeighsMoreThanAnOccurrence)
{
    const qint64 daily = ImportCost::Event + 365;
    const int plainFitting = int((MostAdded - daily) / ImportCost::Event);
    QByteArray text = "Walk\t1\t1/1/08\t1/1/08\tRRULE:FREQ=DAILY\n" +
                      QByteArray("a\t1\t1/1/08\t1/1/08\n").repeated(plainFitting + 1);
    const ImportReport report = importText(text);
    EXPECT_EQ(report.created, 1 + plainFitting);
    EXPECT_EQ(report.leftOut, QList<int>{plainFitting + 2});
}

// The largest import a file can cause, the most rows of the largest event
// text file, makes at most what the standard bound takes (a hundred thousand
// events) and holds well under a gigabyte while it runs.
TEST_F(ImportBoundTest, TheLargestImportOfAFileStaysWithinAGigabyte)
{
    importHub->setMostAdded(ImportAllowance::MostAdded);
    const QByteArray row = "a\t1\t1/1/08\t1/1/08\n";
    const QString file = writeFile(QStringLiteral("largest.txt"), row.repeated(64 * 1024 * 1024 / row.size()));
    HeapPeak heap;
    const ImportReport report = importHub->eventFileImportController().importFromTextFile(file, EventFileFormat::TabSeparated);
    EventLoopTurn::finish();
    EXPECT_EQ(report.created, ImportAllowance::MostAdded / ImportCost::Event);
    EXPECT_LT(heap.stop(), size_t(1) << 30);
}

// Past what the import adds, the rest of a file of 64 MiB is counted, not
// read: its rows, however many fields each holds, cost a look for where
// each begins. Judged on the reading's processor time, a loaded machine's
// wall time left aside.
TEST_F(ImportBoundTest, PastTheBoundTheRestOfAFileIsCountedNotRead)
{
    const QByteArray row = "\"Title, \\\"quoted\\\"\"\t1\t1/1/08\t1/1/08" + QByteArray("\tx").repeated(1000) + "\n";
    const qsizetype rows = 64 * 1024 * 1024 / row.size();
    const QString file = writeFile(QStringLiteral("long rows.txt"), row.repeated(rows));
    const EventFileReading::Reader reader{QLocale(), CalendarDate(2008, 1, 1), ImportRange::of(calendar()), MostAdded};
    const BoundedRun<qsizetype> reading(std::chrono::minutes(5), [file, reader] {
        const std::atomic_bool stop = false;
        const auto read = EventFileReading::read(file, EventFileFormat::TabSeparated, reader, stop);
        return std::get<EventFileRecords>(read).report.leftOut.size();
    });
    ASSERT_TRUE(reading.result()) << "still reading after five minutes";
    EXPECT_EQ(*reading.result(), rows - Events);
    // A second or so here, where reading each row took three or four.
    EXPECT_LT(reading.processorTime(), std::chrono::seconds(3)) << reading.processorTime().count() << " ms";
}
