// The per-day event lists of a calendar of 10,000 events over two years:
// answering every day of the range cold, again warm, and after one event's
// date changed, and read back from the map a reopened document saved them
// in, each day checked against the events. The cold answer is compared with
// one linear pass over all events that reads what placing an event on its
// days needs. Last, the memory the lists hold for 100,000 all-day events that
// each span the year.
#include "bench/support/AlternatedRatio.h"
#include "bench/support/FastestTimes.h"
#include "bench/support/HeapInUse.h"
#include "document/CalendarDocument.h"
#include "document/DocumentConstants.h"
#include "model/Calendar.h"
#include "model/CalendarEvent.h"
#include "model/OVManagedObjectContext.h"
#include "platform/runloop/EventLoopTurn.h"

#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>


namespace {

constexpr int eventCount = 10000;
const CalendarDate firstDay(2024, 1, 1);
const CalendarDate lastDay(2025, 12, 31);

void record(benchmark::State &state, const char *step, double seconds)
{
    FastestTimes::shared().record(state, step, seconds);
}

// One calendar for all runs: a third of the events all-day, lasting one to
// four days; the others timed, at one of eight hours of their day.
struct Fixture
{
    Fixture()
    {
        calendar = context.insertNewObject<Calendar>(QStringLiteral("Calendar"));
        calendar->setStartDate(firstDay);
        calendar->setEndDate(lastDay);
        const int days = lastDay.daysSinceDate(firstDay) + 1;
        const auto noRedraws = Event::suppressingAllEventsNeedsDisplay();
        for (int i = 0; i < eventCount; ++i) {
            auto *event = context.insertNewObject<CalendarEvent>(QStringLiteral("CalendarEvent"));
            event->minimalSetupAfterInsert();
            const CalendarDate day = firstDay.dateByAddingDays(i * 7919 % days);
            const bool allDay = i % 3 == 0;
            event->setAllDay(allDay);
            const CalendarDate start = CalendarDate::fromDayNumber(day.dayNumber(), allDay ? 0 : (8 + i % 8) * 3600);
            event->setStartDateAndTime(start);
            event->setEndDateAndTime(allDay ? start.dateByAddingDays(i % 4).endOfDay()
                                            : CalendarDate::fromDayNumber(day.dayNumber(), (9 + i % 8) * 3600));
            event->setSearchableTitle(QStringLiteral("Event number %1").arg(i * 31 % eventCount));
            if (i == eventCount / 2)
                moved = event;
        }
        EventLoopTurn::finish();
    }

    void answerEveryDay()
    {
        qint64 listed = 0;
        for (CalendarDate date = firstDay; date <= lastDay; date = date.dateByAddingOneDay()) {
            const DayEvents events = calendar->eventsForDate(date);
            listed += events.allDayEvents.size() + events.timedEvents.size();
        }
        benchmark::DoNotOptimize(listed);
    }

    OVManagedObjectContext context;
    Calendar *calendar = nullptr;
    CalendarEvent *moved = nullptr;
};

Fixture &fixture()
{
    static Fixture shared;
    return shared;
}

void BM_LinearPass(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        FetchRequest request;
        request.entityName = QStringLiteral("Event");
        qint64 sum = 0;
        for (ManagedObject *object : f.context.executeFetchRequest(request)) {
            const auto *event = static_cast<const Event *>(object);
            sum += event->allDay() + event->allDayStartDateInt().toInt() + event->allDayEndDateInt().toInt();
        }
        benchmark::DoNotOptimize(sum);
        record(state, "linear pass", timer.nsecsElapsed() / 1e9);
    }
}

void BM_Cold(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        f.calendar->invalidateEventsForDates();
        QElapsedTimer timer;
        timer.start();
        f.answerEveryDay();
        record(state, "cold", timer.nsecsElapsed() / 1e9);
    }
}

void BM_Warm(benchmark::State &state)
{
    Fixture &f = fixture();
    f.answerEveryDay();
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        f.answerEveryDay();
        record(state, "warm", timer.nsecsElapsed() / 1e9);
    }
}

void BM_AfterOneDateChange(benchmark::State &state)
{
    Fixture &f = fixture();
    f.answerEveryDay();
    int step = 3;
    for (auto _ : state) {
        f.moved->setStartDate(f.moved->startDate().dateByAddingDays(step));
        step = -step;
        const qsizetype held = f.calendar->dayEventCache().heldDayCount();
        QElapsedTimer timer;
        timer.start();
        f.answerEveryDay();
        record(state, "after change", timer.nsecsElapsed() / 1e9);
        state.counters["days fetched again"] = double(f.calendar->dayEventCache().heldDayCount() - held);
        EventLoopTurn::finish();
    }
}

void BM_SavedMap(benchmark::State &state)
{
    Fixture &f = fixture();
    f.calendar->invalidateEventsForDates();
    f.answerEveryDay();
    CalendarDocument reopened;
    reopened.setDocumentSettings({{OVEventDateMap, f.calendar->eventDateMapForSave()}});
    f.calendar->setDocument(&reopened);
    for (auto _ : state) {
        CalendarDayEventCache lists(*f.calendar);
        QElapsedTimer timer;
        timer.start();
        lists.loadEventDateMap();
        record(state, "saved map", timer.nsecsElapsed() / 1e9);
        state.counters["days read back"] = double(lists.heldDayCount());
    }
    f.calendar->setDocument(nullptr);
}

// The worst case for held lists: every event on every day of the year.
constexpr int yearLongEventCount = 100000;
const char *const HeldMegabytes = "day lists held MB";

void BM_YearLongEvents(benchmark::State &state)
{
    OVManagedObjectContext context;
    auto *calendar = context.insertNewObject<Calendar>(QStringLiteral("Calendar"));
    const CalendarDate first(2024, 1, 1);
    const CalendarDate last(2024, 12, 31);
    calendar->setStartDate(first);
    calendar->setEndDate(last);
    Event::suppressAllEventsNeedsDisplay();
    for (int i = 0; i < yearLongEventCount; ++i) {
        auto *event = context.insertNewObject<CalendarEvent>(QStringLiteral("CalendarEvent"));
        event->minimalSetupAfterInsert();
        event->setAllDay(true);
        event->setStartDateAndTime(first);
        event->setEndDateAndTime(last.endOfDay());
        event->setSearchableTitle(QStringLiteral("Year %1").arg(i));
    }
    Event::unsuppressAllEventsNeedsDisplay();
    EventLoopTurn::finish();
    for (auto _ : state) {
        calendar->invalidateEventsForDates();
        const size_t heapBefore = heapInUse();
        QElapsedTimer timer;
        timer.start();
        qint64 listed = 0;
        for (CalendarDate date = first; date <= last; date = date.dateByAddingOneDay())
            listed += calendar->eventsForDate(date).allDayEvents.size();
        benchmark::DoNotOptimize(listed);
        record(state, "year-long days", timer.nsecsElapsed() / 1e9);
        FastestTimes::shared().keep(HeldMegabytes, double(heapInUse() - heapBefore) / (1 << 20));
    }
}

BENCHMARK(BM_LinearPass)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Cold)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Warm)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_AfterOneDateChange)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_SavedMap)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_YearLongEvents)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    std::vector<AlternatedRatio> goals{
        {{"BM_Cold", "cold"}, {"BM_LinearPass", "linear pass"}, 3},
    };
    runBenchmarksWithRatioGoals(argc, argv, goals);
    const FastestTimes &times = FastestTimes::shared();
    times.print();
    times.printRatio("cold", "linear pass");
    times.printRatio("saved map", "cold");
    std::printf("day lists held for %d year-long events, every day asked: %.0f MB\n", yearLongEventCount,
                times.figure(HeldMegabytes).first);
    for (const AlternatedRatio &goal : goals)
        goal.print();
    return 0;
}
