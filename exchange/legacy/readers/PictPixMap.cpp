/*
 * Reads one raster record from the cursor and turns the rows that follow it into an RGB32 image.
 * readHeader takes the shared fields; readIndexed, readDirect and readPatternMap add what their
 * kind needs and hand out a map only once isPlausible accepts its size, depth and row length,
 * which the pixel loops later rely on. readPixels then needs the same cursor, standing at the
 * first row. Damage shows in the cursor's ok(), tested after groups of reads, and ends as nullopt
 * or a null image rather than a partly drawn one.
 */
#include "exchange/legacy/readers/PictPixMap.h"

#include "exchange/legacy/readers/BigEndianCursor.h"
#include "exchange/legacy/readers/PackBits.h"

namespace {

// Flag and length share one word: 0x8010 is a pixel map with rows of 16 bytes, 0x0010 a bitmap
// with the same rows.
constexpr quint16 PixMapFlag = 0x8000;
constexpr quint16 RowBytesMask = 0x3FFF;
// When set, the colours of a table are numbered by their position and the value stored with each
// is ignored.
constexpr quint16 DeviceColourTableFlag = 0x8000;
// Rows this short are never packed.
constexpr int ShortestPackedRow = 8;
// Longer rows give their packed length in a word rather than a byte.
constexpr int LongestByteCountedRow = 250;

// The numbers are those of the record's pack type field, since readDirectPixels compares them with
// m_packType as read.
enum DirectPacking {
    DefaultPacking = 0,
    Unpacked = 1,
    PadByteDropped = 2,
    WordRuns = 3,
    ComponentRuns = 4,
};

// Five bits a component, red highest; the top bit is ignored. Repeating the upper bits in the
// lower ones spreads 0 to 31 over the full 0 to 255: 31 gives 248 | 7 = 255, and 16 gives 128 | 4
// = 132.
QRgb from16Bit(quint16 pixel)
{
    const auto widen = [](int five) { return five << 3 | five >> 2; };
    return qRgb(widen(pixel >> 10 & 0x1F), widen(pixel >> 5 & 0x1F), widen(pixel & 0x1F));
}

} // namespace

QRect PictPixMap::readRect(BigEndianCursor &cursor)
{
    // The data gives top before left, while QRect takes left first. Each side is a signed 16-bit
    // number, so the differences below reach at most 65535 and fit an int.
    const int top = cursor.int16();
    const int left = cursor.int16();
    const int bottom = cursor.int16();
    const int right = cursor.int16();
    if (!cursor.ok() || bottom <= top || right <= left)
        return {};
    return QRect(left, top, right - left, bottom - top);
}

bool PictPixMap::skipRegion(BigEndianCursor &cursor)
{
    // The size word and the bounding rectangle at least.
    constexpr int SmallestRegion = 10;
    const int size = cursor.uint16();
    // The size word is already read, so only size - 2 bytes remain: a plain region of 10 leaves
    // the 8 of its rectangle. The lower limit also keeps the skip from being negative.
    return cursor.ok() && size >= SmallestRegion && cursor.skip(size - 2);
}

// Leaves the cursor after the bounds for a bitmap and after the fixed fields for a pixel map,
// where a colour table may follow. Depth and row length are not judged here; each caller does that
// through isPlausible once it has set what the check depends on.
std::optional<PictPixMap> PictPixMap::readHeader(BigEndianCursor &cursor, bool requirePixMap)
{
    PictPixMap map;
    const quint16 rowBytesWord = cursor.uint16();
    map.m_isPixMap = (rowBytesWord & PixMapFlag) != 0;
    map.m_rowBytes = rowBytesWord & RowBytesMask;
    map.m_bounds = readRect(cursor);
    if (!cursor.ok() || map.m_bounds.isEmpty() || (requirePixMap && !map.m_isPixMap))
        return std::nullopt;
    // A bitmap's record ends here. Its depth of 1 comes from the member's default, and the two
    // colours make a 0 bit white and a 1 bit black.
    if (!map.m_isPixMap) {
        map.m_colours = {qRgb(255, 255, 255), qRgb(0, 0, 0)};
        return map;
    }
    cursor.uint16(); // version
    map.m_packType = cursor.uint16();
    cursor.skip(12); // pack size and resolutions
    cursor.uint16(); // pixel type
    map.m_pixelSize = cursor.uint16();
    map.m_cmpCount = cursor.uint16();
    cursor.skip(14); // component size, plane bytes, table handle, reserved
    if (!cursor.ok())
        return std::nullopt;
    return map;
}

std::optional<PictPixMap> PictPixMap::readIndexed(BigEndianCursor &cursor)
{
    std::optional<PictPixMap> map = readHeader(cursor, false);
    // The colour table has to be read before anything else because it comes next in the data; a
    // bitmap has none, and trying to read one would eat its pixels.
    if (!map || (map->m_isPixMap && !map->readColourTable(cursor)) || !map->isPlausible())
        return std::nullopt;
    return map;
}

std::optional<PictPixMap> PictPixMap::readDirect(BigEndianCursor &cursor)
{
    std::optional<PictPixMap> map = readHeader(cursor, true);
    if (!map)
        return std::nullopt;
    // Must be set before isPlausible, which would otherwise hold the map to the indexed depths and
    // refuse 16 and 32 bits.
    map->m_isDirect = true;
    if (!map->isPlausible())
        return std::nullopt;
    return map;
}

std::optional<PictPixMap> PictPixMap::readPatternMap(BigEndianCursor &cursor)
{
    std::optional<PictPixMap> map = readHeader(cursor, true);
    if (!map || !map->readColourTable(cursor) || !map->isPlausible())
        return std::nullopt;
    return map;
}

bool PictPixMap::readColourTable(BigEndianCursor &cursor)
{
    cursor.skip(4); // seed
    const quint16 flags = cursor.uint16();
    // The data holds the count less one, so 255 means 256 entries and 0 means one.
    const int entries = cursor.uint16() + 1;
    // Each entry takes 8 bytes, four words, so 256 entries need 2048. A count the rest of the data
    // cannot hold is refused before the loop starts.
    if (!cursor.ok() || qsizetype(entries) * 8 > cursor.bytesLeft())
        return false;
    // Always 256 long, the most that 8 bits can index, so an index the table leaves out is black.
    m_colours = QList<QRgb>(256, qRgb(0, 0, 0));
    for (int i = 0; i < entries; ++i) {
        const int value = cursor.uint16();
        // Components are 16 bits wide and only the high byte is kept: 0xFFFF becomes 255.
        const int red = cursor.uint16() >> 8;
        const int green = cursor.uint16() >> 8;
        const int blue = cursor.uint16() >> 8;
        const int index = (flags & DeviceColourTableFlag) != 0 ? i : value;
        // Entries numbered 256 or more are dropped, as no pixel of a known depth can name them; of
        // two entries with the same number the later one stays.
        if (index < m_colours.size())
            m_colours[index] = qRgb(red, green, blue);
    }
    return cursor.ok();
}

bool PictPixMap::isPlausible() const
{
    // In 64 bits because two sides of 65535 would overflow an int.
    if (qint64(m_bounds.width()) * m_bounds.height() > MaximumPixels)
        return false;
    if (m_isDirect) {
        const bool knownDepth = (m_pixelSize == 16) || (m_pixelSize == 32 && (m_cmpCount == 3 || m_cmpCount == 4));
        return knownDepth && qint64(m_bounds.width()) * m_pixelSize / 8 <= m_rowBytes;
    }
    const bool knownDepth = m_pixelSize == 1 || m_pixelSize == 2 || m_pixelSize == 4 || m_pixelSize == 8;
    // Rounds up to whole bytes: 10 pixels of 1 bit need 2 bytes. A shorter row would let the last
    // pixels be read past its end.
    return knownDepth && (qint64(m_bounds.width()) * m_pixelSize + 7) / 8 <= m_rowBytes;
}

// For a packed row the result points into buffer, so it holds only until the next call with the
// same buffer. unpackedSize is the length wanted after unpacking; unitSize is used for packed rows
// alone.
QByteArrayView PictPixMap::readRow(BigEndianCursor &cursor, bool packed, qsizetype unpackedSize, int unitSize,
                                   QByteArray &buffer) const
{
    if (!packed)
        return cursor.bytes(unpackedSize);
    // The row length of the record decides, not the packed length: at 250 the count is one byte,
    // at 251 a word. Taking the wrong one would put every later row out of step.
    const qsizetype packedSize = m_rowBytes > LongestByteCountedRow ? cursor.uint16() : cursor.uint8();
    const QByteArrayView data = cursor.bytes(packedSize);
    if (!cursor.ok())
        return {};
    buffer = unpackBits(data, unpackedSize, unitSize);
    return buffer;
}

QImage PictPixMap::readPixels(BigEndianCursor &cursor, bool packed) const
{
    return m_isDirect ? readDirectPixels(cursor) : readIndexedPixels(cursor, packed);
}

QImage PictPixMap::readIndexedPixels(BigEndianCursor &cursor, bool packed) const
{
    const bool packedRows = packed && m_rowBytes >= ShortestPackedRow;
    const int pixelsPerByte = 8 / m_pixelSize;
    const int mask = (1 << m_pixelSize) - 1;
    QImage image(m_bounds.size(), QImage::Format_RGB32);
    if (image.isNull())
        return {};
    QByteArray buffer;
    for (int y = 0; y < image.height(); ++y) {
        const QByteArrayView row = readRow(cursor, packedRows, m_rowBytes, 1, buffer);
        if (!cursor.ok())
            return {};
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int byte = uchar(row[x / pixelsPerByte]);
            // The leftmost pixel sits in the highest bits. With 4 bits a pixel, x = 2 and x = 3
            // both use byte 1, with shifts of 4 and 0.
            const int shift = 8 - m_pixelSize * (x % pixelsPerByte + 1);
            line[x] = m_colours.value(byte >> shift & mask, qRgb(0, 0, 0));
        }
    }
    return image;
}

QImage PictPixMap::readDirectPixels(BigEndianCursor &cursor) const
{
    const int width = m_bounds.width();
    int packing = m_packType;
    // Short rows override whatever pack type the record names, so this test comes before the
    // default is resolved.
    if (m_rowBytes < ShortestPackedRow)
        packing = Unpacked;
    else if (packing == DefaultPacking)
        packing = m_pixelSize == 16 ? WordRuns : ComponentRuns;
    const bool knownPacking = m_pixelSize == 16 ? (packing == Unpacked || packing == WordRuns)
                                                : (packing == Unpacked || packing == PadByteDropped
                                                   || packing == ComponentRuns);
    if (!knownPacking)
        return {};

    QImage image(m_bounds.size(), QImage::Format_RGB32);
    if (image.isNull())
        return {};
    QByteArray buffer;
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        const auto byteAt = [](QByteArrayView row, qsizetype i) { return int(uchar(row[i])); };
        if (packing == Unpacked || packing == WordRuns) {
            // Both cases give rows of m_rowBytes, padding included. Runs repeat units of 2 bytes,
            // one whole 16-bit pixel; 32-bit pixels get here only unpacked, and their first byte
            // is passed over.
            const QByteArrayView row = readRow(cursor, packing == WordRuns, m_rowBytes, 2, buffer);
            if (!cursor.ok())
                return {};
            for (int x = 0; x < width; ++x) {
                if (m_pixelSize == 16)
                    line[x] = from16Bit(quint16(byteAt(row, 2 * x) << 8 | byteAt(row, 2 * x + 1)));
                else
                    line[x] = qRgb(byteAt(row, 4 * x + 1), byteAt(row, 4 * x + 2), byteAt(row, 4 * x + 3));
            }
        } else if (packing == PadByteDropped) {
            // These rows carry neither a length nor row padding: 3 bytes a pixel, whatever
            // m_rowBytes says.
            const QByteArrayView row = cursor.bytes(qsizetype(width) * 3);
            if (!cursor.ok())
                return {};
            for (int x = 0; x < width; ++x)
                line[x] = qRgb(byteAt(row, 3 * x), byteAt(row, 3 * x + 1), byteAt(row, 3 * x + 2));
        } else {
            // One plane a component, alpha first when there are four.
            const QByteArrayView row = readRow(cursor, true, qsizetype(width) * m_cmpCount, 1, buffer);
            if (!cursor.ok())
                return {};
            // Skips the alpha plane if there is one. With a width of 10, red starts at 10 for four
            // components and at 0 for three; green and blue follow at steps of 10.
            const qsizetype red = qsizetype(width) * (m_cmpCount - 3);
            for (int x = 0; x < width; ++x)
                line[x] = qRgb(byteAt(row, red + x), byteAt(row, red + width + x), byteAt(row, red + 2 * width + x));
        }
    }
    return image;
}
