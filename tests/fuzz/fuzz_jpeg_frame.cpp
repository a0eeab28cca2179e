// A photo's file from the fuzzer's bytes, walked as a PDF export walks a
// JPEG file's markers and scans to its end, and decoded as far as the check
// needs, to decide whether it can carry the file whole; and decoded for
// drawing, small, as a page shows a photo.
#include "ReaderAnswer.h"

#include "graphics/JpegDecoder.h"
#include "graphics/JpegFrames.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>
#include <variant>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const bool carried = JpegFrames::wholeFileOf(bytes).has_value();
    QBuffer file;
    file.setData(bytes);
    file.open(QIODevice::ReadOnly);
    constexpr qint64 SmallPicture = qint64(1) << 20;
    const bool decoded = std::holds_alternative<JpegDecoder::Decoded>(JpegDecoder::decode(file, QSize(64, 64), SmallPicture));
    return readerTook(carried || decoded);
}
