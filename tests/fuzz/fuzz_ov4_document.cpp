// An old document from the fuzzer's bytes: whether it is recognised as one
// by its contents, then the container, every event record and picture,
// their descriptions, the days their generators walk, and each dated
// event's repeat as the import translates it for a calendar of 2001.
#include "ReaderAnswer.h"

#include "exchange/legacy/OV4Repetition.h"
#include "exchange/legacy/readers/OV4File.h"
#include "exchange/legacy/readers/OV4WalkBudget.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray contents(reinterpret_cast<const char *>(data), qsizetype(size));
    OV4HunkFile::looksLikeOV4Contents(contents);
    const std::optional<OV4HunkFile> container = OV4HunkFile::fromContents(contents);
    if (!container)
        return readerTook(false);
    const OV4File file = OV4File::fromHunkFile(*container);
    file.eventDictionaryArray();
    const CalendarDate first(2001, 1, 1);
    const CalendarDate last(2001, 12, 31);
    // One budget for the whole document, as the import has.
    OV4WalkBudget budget;
    for (const OV4Event &event : file.events()) {
        const CalendarDate day = event.eventDate().beginningOfDay();
        event.eventRecurrenceEndDate();
        event.canTranslateRecurrence();
        event.detachedEventDatesFrom(CalendarDate(2000, 1, 1), CalendarDate(2002, 12, 31), budget);
        if (event.eKind == OV4Event::DatedEvent && !day.isNull())
            OV4Repetition::forEvent(event, day, first, last, budget);
    }
    return readerTook(true);
}
