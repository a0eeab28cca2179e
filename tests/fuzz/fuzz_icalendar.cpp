// A calendar file from the fuzzer's bytes, read as its import reads it into
// a calendar of 2008: the zones it defines and names, its events, the series
// expanded into copies, and the days the model makes of the others.
#include "FuzzedCalendar.h"
#include "ReaderAnswer.h"

#include "exchange/calendars/ExpansionBudget.h"
#include "exchange/calendars/ICalendarReader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzed::useZoneWithSummerTime();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ExpansionBudget budget;
    const ImportedCalendar calendar = ICalendarReader::read(
        QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), fuzzed::First, fuzzed::Last, budget);
    fuzzed::expandSeries(calendar.events);
    return readerTook(!calendar.events.isEmpty());
}
