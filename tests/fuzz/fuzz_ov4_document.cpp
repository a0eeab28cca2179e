// An old document from the fuzzer's bytes: the container, every event
// record and picture, their descriptions and the days their generators walk.
#include "exchange/legacy/readers/OV4File.h"


#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::optional<OV4HunkFile> container =
        OV4HunkFile::fromContents(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (!container)
        return 0;
    const OV4File file = OV4File::fromHunkFile(*container);
    file.eventDictionaryArray();
    for (const OV4Event &event : file.events()) {
        event.eventDate();
        event.eventRecurrenceEndDate();
        event.canTranslateRecurrence();
        event.detachedEventDatesFrom(CalendarDate(2000, 1, 1), CalendarDate(2002, 12, 31));
    }
    return 0;
}
