// A package's picture file from the fuzzer's bytes, its header read as an
// opened document reads it to place a picture without decoding it.
#include "ReaderAnswer.h"

#include "platform/files/PictureHeader.h"

#include <QBuffer>
#include <QImageReader>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QBuffer file;
    file.setData(reinterpret_cast<const char *>(data), qsizetype(size));
    file.open(QIODevice::ReadOnly);
    QImageReader reader(&file);
    reader.setAutoTransform(true);
    return readerTook(PictureHeader::read(file, reader).has_value());
}
