// A month grid written as a published page's table: the twelve months of a
// year of 5,000 events (a third all-day over one to four days, the rest
// timed), each month's table made with every event's line; and one month
// whose 40 events each show a picture, written beside the page as PNG and as
// GIF. The figures printed are one month's table alone, and with its
// pictures in each format.
#include "bench/support/FastestTimes.h"
#include "document/CalendarDocument.h"
#include "document/CalendarLayout.h"
#include "elements/html/HtmlConstants.h"
#include "grids/GridConstants.h"
#include "model/Calendar.h"
#include "model/CalendarEvent.h"
#include "model/CalendarImage.h"
#include "model/DisplayStyle.h"
#include "model/ModelConstants.h"
#include "model/OVManagedObjectContext.h"
#include "platform/runloop/EventLoopTurn.h"
#include "platform/store/ManagedObjectClassRegistry.h"
#include "platform/values/Clock.h"
#include "tests/grids/StandInMonthGrid.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

// Each benchmark builds its own document through the fixture, fills it with events outside the
// clock, and then asks the one grid for its HTML. Moving the grid's start date picks the month to
// write, so no second grid is needed. The options map carries settings into the call and the list
// of written files back out. Times gather in a shared record that main prints once both benchmarks
// have run.
constexpr int YearEvents = 5000;
constexpr int PictureEvents = 40;

// A month grid of 7 x 5 or 6 cells of 100 x 80 points on the document's
// first page, showing the month its own start date picks.
struct Fixture
{
    Fixture()
    {
        const ScopedClock january(CalendarDate(2008, 1, 10));
        calendar = document.makeNewCalendar();
        calendar->setStartDate(CalendarDate(2008, 1, 1));
        calendar->setEndDate(CalendarDate(2008, 12, 31));
        OVManagedObjectContext *context = document.managedObjectContext();
        {
            const ManagedObjectClassRegistry::ScopedRegistration standIn(
                GridEntity, ManagedObjectClassRegistry::factoryOf<StandInMonthGrid>());
            grid = context->insertNewObject<StandInMonthGrid>(GridEntity);
        }
        dynamic_cast<CalendarLayout *>(calendar->currentLayout())
            ->addDisplayItemsObject(grid, CalendarLayout::PageScope::AllPages);
        grid->setupAfterInsert();
        grid->setWidth(712);
        grid->setHeight(538);
        // Makes the grid follow its own start date, which the benchmarks set to choose a month.
        grid->setStartMode(Grid::OwnDateStart);
        EventLoopTurn::finish();
    }

    CalendarEvent *addEvent(int i, const CalendarDate &day)
    {
        auto *event = document.managedObjectContext()->insertNewObject<CalendarEvent>(QStringLiteral("CalendarEvent"));
        event->minimalSetupAfterInsert();
        // The index alone decides an event's shape, so every run makes the same ones. Event 5 is
        // timed, from 13:00 to 14:00; event 3 is all-day and ends three days after its start, so
        // it covers four days.
        const bool allDay = i % 3 == 0;
        event->setAllDay(allDay);
        const CalendarDate start = CalendarDate::fromDayNumber(day.dayNumber(), allDay ? 0 : (8 + i % 8) * 3600);
        event->setStartDateAndTime(start);
        event->setEndDateAndTime(allDay ? start.dateByAddingDays(i % 4).endOfDay() : start.dateByAddingSeconds(3600));
        event->setTitle(QStringLiteral("Event number %1 & more").arg(i));
        return event;
    }

    void fillYear()
    {
        // Held until the function returns, so it also covers the event loop turn at the end.
        const auto noRedraws = Event::suppressingAllEventsNeedsDisplay();
        // The step of 7919 visits all 366 days before repeating, which gives each day 13 or 14
        // starting events. As 366 is divisible by 3, all-day events start only on every third day:
        // event 3 falls 333 days after January 1.
        for (int i = 0; i < YearEvents; ++i)
            addEvent(i, CalendarDate(2008, 1, 1).dateByAddingDays(i * 7919 % 366));
        EventLoopTurn::finish();
    }

    void fillMonthWithPictures()
    {
        QImage photo(640, 480, QImage::Format_RGB32);
        photo.fill(QColor(90, 140, 200));
        // The picture is added once; all the events' image objects refer to it by this name.
        const QString name = document.addPastedImage(photo, QStringLiteral("photo"));
        const auto noRedraws = Event::suppressingAllEventsNeedsDisplay();
        for (int i = 0; i < PictureEvents; ++i) {
            // Events 0 to 30 take March 1 to 31, and 31 to 39 start again on March 1 to 9.
            CalendarEvent *event = addEvent(i, CalendarDate(2008, 3, 1 + i % 31));
            auto *picture = document.managedObjectContext()->insertNewObject<CalendarImage>(CalendarImageEntity);
            event->displayStyle()->setCalendarImage(picture);
            picture->setName(name);
            // 60 by 45 keeps the 4:3 shape of the 640 by 480 photo.
            event->setImageWidth(60);
            event->setImageHeight(45);
        }
        EventLoopTurn::finish();
    }

    CalendarDocument document;
    Calendar *calendar = nullptr;
    StandInMonthGrid *grid = nullptr;
};

void writeTheYearsTables(benchmark::State &state)
{
    Fixture fixture;
    fixture.fillYear();
    qint64 characters = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        for (int month = 1; month <= 12; ++month) {
            // Changing the month is inside the clock, so its cost counts towards the table.
            fixture.grid->setStartDate(CalendarDate(2008, month, 1));
            QVariantMap options;
            characters = fixture.grid->htmlRepresentation(options).size();
        }
        // The clock covered twelve tables, so the count goes along to give the figure for one.
        FastestTimes::shared().recordEach(state, "one month's table of a 5,000-event year", timer.nsecsElapsed() / 1e9,
                                          12);
        EventLoopTurn::finish();
    }
    state.counters["last table, characters"] = double(characters);
}

void writeAMonthWithPictures(benchmark::State &state)
{
    const int format = int(state.range(0));
    Fixture fixture;
    fixture.fillMonthWithPictures();
    fixture.grid->setStartDate(CalendarDate(2008, 3, 1));
    for (auto _ : state) {
        // A new folder each round means no files from an earlier round are there; making and
        // removing it stays outside the clock.
        QTemporaryDir folder;
        QVariantMap options{{HtmlSavePathKey, folder.path()},
                            {HtmlImageLinkPathAndPrefixKey, QStringLiteral("images/march")},
                            {HtmlImageFormatKey, format}};
        QElapsedTimer timer;
        timer.start();
        benchmark::DoNotOptimize(fixture.grid->htmlRepresentation(options));
        FastestTimes::shared().record(state, format == 0 ? "a month with 40 pictures as PNG" : "a month with 40 pictures as GIF",
                                      timer.nsecsElapsed() / 1e9);
        // One file is expected for each event, 40 in all, although they all show the same photo.
        if (options.value(HtmlCreatedFilesKey).toStringList().size() != PictureEvents)
            state.SkipWithError("not every picture was written");
    }
}

BENCHMARK(writeTheYearsTables)->UseManualTime()->Unit(benchmark::kMillisecond);
// The argument is the image format: 0 is reported as PNG and 1 as GIF.
BENCHMARK(writeAMonthWithPictures)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    runBenchmarksWithApplication<QGuiApplication>(argc, argv);
    FastestTimes::shared().print();
    return 0;
}
