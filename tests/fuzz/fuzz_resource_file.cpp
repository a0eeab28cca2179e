// A classic resource file, raw or as a companion file, from the fuzzer's
// bytes, with the icons and pictures it holds.
#include "ReaderAnswer.h"

#include "exchange/legacy/readers/ClassicIcons.h"
#include "exchange/legacy/readers/ClassicResourceFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::optional<ClassicResourceFile> file =
        ClassicResourceFile::fromContents(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (file)
        ClassicIcons::iconRecords(*file, QStringLiteral("Fuzzed Art.rsrc"));
    return readerTook(file.has_value());
}
