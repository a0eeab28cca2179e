// A photo's file from the fuzzer's bytes, walked as a PDF export walks a
// JPEG file's markers and scans to its end to decide whether it can carry
// the file whole.
#include "graphics/JpegPictureSources.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    JpegPictureSources::frameOf(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}
