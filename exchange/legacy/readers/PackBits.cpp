/*
 * Expands one run-length packed row into a zero-filled buffer, ending when the input or the row is
 * used up.
 */
#include "exchange/legacy/readers/PackBits.h"

#include <algorithm>
#include <cstring>

QByteArray unpackBits(QByteArrayView packed, qsizetype unpackedSize, int unitSize)
{
    QByteArray row(unpackedSize, '\0');
    char *out = row.data();
    qsizetype written = 0;
    qsizetype in = 0;
    while (in < packed.size() && written < unpackedSize) {
        const int count = uchar(packed[in++]);
        if (count < 128) {
            // A run cut short by the input is copied as far as it goes; `in` also moves past
            // literals the row has no room for.
            const qsizetype available = std::min<qsizetype>(qsizetype(count + 1) * unitSize, packed.size() - in);
            const qsizetype copied = std::min(available, unpackedSize - written);
            std::memcpy(out + written, packed.data() + in, size_t(copied));
            written += copied;
            in += available;
        } else if (count > 128) {
            if (packed.size() - in < unitSize)
                break;
            const char *unit = packed.data() + in;
            in += unitSize;
            // A count of 254 writes the unit 257 - 254 = 3 times, the last one cut if the row ends
            // inside it.
            for (int repeat = 0; repeat < 257 - count && written < unpackedSize; ++repeat) {
                const qsizetype copied = std::min<qsizetype>(unitSize, unpackedSize - written);
                std::memcpy(out + written, unit, size_t(copied));
                written += copied;
            }
        }
    }
    return row;
}
