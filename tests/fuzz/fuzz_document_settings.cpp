// A calendar document's settings file from the fuzzer's bytes: the document
// opened with it (its version check, the defaults filled in, the calendar's
// saved days of events), and what the window reads of the settings.
#include "FuzzedPackage.h"
#include "ReaderAnswer.h"

#include "document/DocumentConstants.h"

#include <cstddef>
#include <cstdint>

namespace {

FuzzedPackage *package = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    startQuietApplication(argc, argv);
    package = new FuzzedPackage;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::unique_ptr<CalendarDocument> document =
        package->openWith(DocumentSettingsFileName, QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (!document)
        return readerTook(false);
    const DocumentSettings &settings = document->settings();
    settings.eventTableWidth();
    settings.eventTableShowing();
    settings.eventTableSortDescriptors();
    settings.windowContentRect();
    settings.eventDateMap();
    DocumentSettings::versionStamps(settings.values());
    return readerTook(!settings.values().isEmpty());
}
