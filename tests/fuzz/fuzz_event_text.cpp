// An event text file from the fuzzer's bytes, read in both its forms as its
// import reads it: the text from the bytes, the date patterns its header
// names, its rows and their fields, and the days the model makes of each
// row's rule in a calendar of 2008.
#include "FuzzedCalendar.h"

#include "exchange/eventfile/EventFileFormat.h"
#include "exchange/eventfile/EventFileHeader.h"
#include "exchange/eventfile/EventFileRowParser.h"
#include "exchange/eventfile/EventFileScanner.h"
#include "exchange/eventfile/EventFileText.h"

#include <cstddef>
#include <cstdint>

namespace {

const QLocale Reading(QLocale::English, QLocale::UnitedStates);
const CalendarDate Today(2024, 6, 15, 9, 41);

void readRows(const QString &text, EventFileFormat format)
{
    const EventDatePatterns patterns = EventFileHeader::patterns(text, LocaleDatePatterns::forReading(Reading));
    const EventFileRowParser parser(patterns, Reading, Today);
    EventFileScanner scanner(text, fieldDelimiter(format));
    while (const std::optional<EventFileRecord> record = scanner.next())
        if (const std::optional<EventFileRow> row = parser.parse(*record); row && row->rule)
            RecurrenceExpansion::recurrenceDates(*row->rule, row->start, fuzzed::First, fuzzed::Last);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = EventFileText::decode(QByteArrayView(data, qsizetype(size)));
    readRows(text, EventFileFormat::TabSeparated);
    readRows(text, EventFileFormat::CommaSeparated);
    return 0;
}
