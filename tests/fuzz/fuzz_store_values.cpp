// The values a calendar's store file holds, from the fuzzer's bytes: the
// text of an attribute of each type (plain or base64), decoded as the store
// reader decodes it, once alone and once shared; or a data value written as
// edits of the one before it. What reads back is written again and must read
// back the same: every form is lossless.
#include "ReaderAnswer.h"

#include "platform/store/DataValueEdits.h"
#include "platform/store/SharedDecodedValues.h"
#include "platform/store/StoreValueCodec.h"

#include <QStringDecoder>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr int TypeCount = int(AttributeType::Variant) + 1;

// The text as the store reader takes it, a leading U+FEFF kept as text:
// QString::fromUtf8 drops it as a byte order mark, and so read as base64 a
// value that the reader rightly refuses.
QString textOf(QByteArrayView utf8)
{
    return QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom)(utf8);
}

// Whether the value was read.
bool readValue(AttributeType type, bool base64, QByteArrayView text)
{
    // The store's tokenizer hands over no text that is not UTF-8.
    if (!text.isValidUtf8())
        return false;
    AttributeDescription attribute;
    attribute.type = type;
    SharedDecodedValues shared;
    const QVariant alone = shared.decodeAlone(type, text, base64);
    const QVariant once = shared.decode(attribute, text, base64);
    const QVariant again = shared.decode(attribute, text, base64);
    if (alone.isValid() != once.isValid() || once.isValid() != again.isValid())
        std::abort();
    const QVariant decoded = StoreValueCodec::decode(type, textOf(text), base64);
    if (decoded.isValid() != alone.isValid())
        std::abort();
    if (!decoded.isValid())
        return false;
    bool written64 = false;
    const QString written = StoreValueCodec::encode(type, decoded, &written64);
    const QVariant reread = StoreValueCodec::decode(type, written, written64);
    bool rewritten64 = false;
    if (!reread.isValid() || StoreValueCodec::encode(type, reread, &rewritten64) != written || rewritten64 != written64)
        std::abort();
    return true;
}

// Whether the edits were applied.
bool readEdits(QByteArrayView input)
{
    const qsizetype scriptStart = input.indexOf('\0');
    const qsizetype givenStart = scriptStart < 0 ? -1 : input.indexOf('\0', scriptStart + 1);
    if (givenStart < 0)
        return false;
    const QByteArray earlier = input.first(scriptStart).toByteArray();
    const QByteArrayView script = input.sliced(scriptStart + 1, givenStart - scriptStart - 1);
    const QByteArrayView given = input.sliced(givenStart + 1);
    const std::optional<QByteArray> value = DataValueEdits::apply(earlier, script, given);
    if (!value)
        return false;
    if (value->size() > earlier.size() + given.size())
        std::abort();
    if (const std::optional<DataValueEdits::Edits> edits = DataValueEdits::between(earlier, *value))
        if (DataValueEdits::apply(earlier, edits->script, edits->given) != value)
            std::abort();
    return true;
}

} // namespace

// The first byte chooses: below 0x80 a value, its type the byte modulo the
// types, base64 when 0x40 is set; from 0x80 edits, as the earlier value, a
// NUL, the script, a NUL and the given bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArrayView rest(data + 1, qsizetype(size - 1));
    if (data[0] < 0x80)
        return readerTook(readValue(AttributeType((data[0] & 0x3f) % TypeCount), data[0] & 0x40, rest));
    return readerTook(readEdits(rest));
}
