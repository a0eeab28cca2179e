// A holiday list from the fuzzer's bytes, read from its file both ways the
// program reads one: as an iCalendar list, its holidays sorted and ticked
// against a calendar of 2008, and as a previous version's list of dated
// lines.
#include "FuzzedCalendar.h"
#include "ReaderAnswer.h"

#include "exchange/calendars/ExpansionBudget.h"
#include "exchange/calendars/HolidayCategory.h"
#include "exchange/calendars/OV4EventTextFile.h"
#include "model/Calendar.h"
#include "model/OVManagedObjectContext.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

struct HolidayWorld
{
    HolidayWorld()
    {
        calendar = context.insertNewObject<Calendar>(QStringLiteral("Calendar"));
        calendar->setStartDate(fuzzed::First);
        calendar->setEndDate(fuzzed::Last);
    }

    int argc = 1;
    char name[18] = "fuzz_holiday_list";
    char *argv[1] = {name};
    QCoreApplication application{argc, argv};
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Holidays.ics"));
    OVManagedObjectContext context;
    Calendar *calendar = nullptr;
};

HolidayWorld *world = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzed::useZoneWithSummerTime();
    world = new HolidayWorld;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QFile file(world->path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(reinterpret_cast<const char *>(data), qint64(size));
    file.close();

    ExpansionBudget budget;
    HolidayCategory category(world->path);
    ImportedCalendar list = HolidayCategory::readList(world->path, fuzzed::First, fuzzed::Last, budget);
    const bool took = !list.events.isEmpty();
    fuzzed::expandSeries(list.events);
    category.setHolidays(std::move(list), *world->calendar);
    OV4EventTextFile::read(world->path, CalendarDate(2024, 6, 15));
    return readerTook(took);
}
