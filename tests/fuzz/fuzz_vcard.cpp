// Cards from the fuzzer's bytes, read as the birthday import reads them, and
// the birthdays made of them.
#include "ReaderAnswer.h"

#include "exchange/calendars/BirthdayRecords.h"
#include "exchange/calendars/VCardReader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const VCardFile file = VCardReader::read(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    BirthdayRecords::events(file.people, 2008);
    return readerTook(!file.people.isEmpty());
}
