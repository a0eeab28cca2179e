// An event text file from the fuzzer's bytes, read in both its forms as its
// import reads the whole file: the text from the bytes, the date patterns
// its header names, its rows and their fields, what one import takes of
// them, and the days the model makes of each event's rule in a calendar of
// 2008.
#include "FuzzedCalendar.h"
#include "ReaderAnswer.h"

#include "exchange/eventfile/EventFileReading.h"
#include "exchange/eventfile/EventFileText.h"
#include "exchange/import/ImportAllowance.h"

#include <cstddef>
#include <cstdint>

namespace {

const EventFileReading::Reader Reader{QLocale(QLocale::English, QLocale::UnitedStates), CalendarDate(2024, 6, 15, 9, 41),
                                      ImportRange{fuzzed::First, fuzzed::Last}, ImportAllowance::MostAdded};

// Whether any event was read.
bool readRows(const QString &text, EventFileFormat format)
{
    const std::atomic_bool going = false;
    const QList<ImportedEvent> events = EventFileReading::readText(text, format, Reader, going).events;
    fuzzed::expandSeries(events);
    return !events.isEmpty();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = EventFileText::decode(QByteArrayView(data, qsizetype(size)));
    const bool tabbed = readRows(text, EventFileFormat::TabSeparated);
    const bool commas = readRows(text, EventFileFormat::CommaSeparated);
    return readerTook(tabbed || commas);
}
