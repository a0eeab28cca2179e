// Making events as an import or a paste makes them: 10,000 new events of the
// user's, mostly with titles of their own as a user's calendar holds them
// (RealisticEvents), each in the document's default look, on days spread over a year,
// all in one undo step at one moment of the clock and from one reading of
// the settings, as an import session makes them; then the turn finished, so the undo step is closed
// and the day lists and notices have caught up. Nothing is drawn.
//
// Goal: at least 100,000 events made per second (10 us each or less).
#include "bench/support/FastestTimes.h"
#include "bench/support/RealisticEvents.h"
#include "tests/tools/FactorySettings.h"

#include "document/CalendarDocument.h"
#include "elements/items/UndoableEdit.h"
#include "model/Calendar.h"
#include "model/CalendarEvent.h"
#include "platform/runloop/EventLoopTurn.h"
#include "platform/settings/UserSettings.h"
#include "platform/values/Clock.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int EventCount = 10000;
const CalendarDate FirstDay(2008, 1, 1);
constexpr int Days = 366;

// The titles as an import stores them, made before the clock starts.
const QStringList &titles()
{
    static const QStringList made = [] {
        QStringList titles;
        for (const RealisticEvent &event : RealisticEvents::make(EventCount, FirstDay, Days))
            titles.append(RealisticEvents::storedTitle(event));
        return titles;
    }();
    return made;
}

struct NewDocument
{
    NewDocument()
    {
        static const FactorySettings settings;
        const ScopedClock today(FirstDay);
        calendar = document.makeNewCalendar();
        calendar->setStartDate(FirstDay);
        calendar->setEndDate(FirstDay.dateByAddingDays(Days - 1));
        EventLoopTurn::finish();
    }

    CalendarDocument document;
    Calendar *calendar = nullptr;
};

void makeEvents(Calendar &calendar, CalendarDocument &document, const QStringList &titles)
{
    const UndoableEdit step(calendar, "CreateCalendarEventActionName");
    const Clock::OneReading oneMoment;
    const UserSettings::OneReading settingsReadOnce;
    for (int i = 0; i < EventCount; ++i)
        document.newCalendarEventForDate(FirstDay.dateByAddingDays(i * 7919 % Days), titles[i],
                                         MoreToCome::Yes, NewEventOption::NoUndoGroup);
}

void BM_MakeEvents(benchmark::State &state)
{
    const QStringList &titles = ::titles();
    for (auto _ : state) {
        auto made = std::make_unique<NewDocument>();
        QElapsedTimer timer;
        timer.start();
        makeEvents(*made->calendar, made->document, titles);
        EventLoopTurn::finish();
        FastestTimes::shared().recordEach(state, "event made", timer.nsecsElapsed() / 1e9, EventCount);
        made.reset();
        EventLoopTurn::finish();
    }
}

BENCHMARK(BM_MakeEvents)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    runBenchmarksWithApplication<QApplication>(argc, argv);
    FastestTimes::shared().print();
    std::printf("events with a title no other has: at least %d %%\n",
                RealisticEvents::distinctTitlesPercent(RealisticEvents::make(EventCount, FirstDay, Days)));
    if (const FastestTimes::Rounds each = FastestTimes::shared().rounds("event made"); each.first > 0)
        std::printf("events made per second: first %.0f, best %.0f (goal: at least 100000)%s\n", 1 / each.first,
                    1 / each.best, 1 / each.first >= 100000 ? "" : "  MISSED");
    return 0;
}
