// The picture decoder on the fuzzer's bytes.
#include "ReaderAnswer.h"

#include "exchange/legacy/readers/PictDecoder.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return readerTook(!PictDecoder::decode(QByteArrayView(data, qsizetype(size))).isNull());
}
