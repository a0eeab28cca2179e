/*
 * Draws the raster parts of an old picture onto one canvas and passes over the rest. PictReader
 * reads the frame and the version mark, then takes opcodes in turn: rasters go through PictPixMap
 * to draw(), others are skipped by the length opcodeLength() gives. Opcodes follow each other
 * without an index, so one that cannot be read or measured ends the reading, and what was drawn by
 * then is the result. The canvas is made for the first raster drawn, so a picture without one
 * gives a null image.
 */
#include "exchange/legacy/readers/PictDecoder.h"

#include "exchange/legacy/readers/BigEndianCursor.h"
#include "exchange/legacy/readers/PictPixMap.h"

#include <QPainter>

#include <optional>

namespace {

enum Opcode : quint16 {
    ClipRegion = 0x0001,
    Version = 0x0011,
    BackgroundPixPat = 0x0012,
    FillPixPat = 0x0014,
    LongText = 0x0028,
    HorizontalText = 0x0029,
    VerticalText = 0x002A,
    DiagonalText = 0x002B,
    BitsRect = 0x0090,
    BitsRegion = 0x0091,
    PackBitsRect = 0x0098,
    PackBitsRegion = 0x0099,
    DirectBitsRect = 0x009A,
    DirectBitsRegion = 0x009B,
    ShortComment = 0x00A0,
    LongComment = 0x00A1,
    EndOfPicture = 0x00FF,
    HeaderOp = 0x0C00,
};

constexpr quint16 Version2Word = 0x02FF;
constexpr int ExtendedHeaderVersion = -2;
// Raster pixels read and drawn by one picture, over all its opcodes: a
// picture of the largest size drawn once, with room to spare.
constexpr qint64 PixelBudget = 3 * PictPixMap::MaximumPixels;

// How the data of an opcode that draws nothing we keep is passed over.
enum class Length {
    Fixed,
    Region,        // a size word that counts itself (regions, polygons)
    WordCounted,   // a length word, then that many bytes
    LongCounted,   // a 32-bit length, then that many bytes
    Text,          // `fixed` bytes, then a count byte and the text
    Comment,       // a kind word, a length word and the data
    PixPattern,
    Unknown,
};

struct OpcodeLength
{
    Length kind;
    // Kinds that find their length in the data leave this at 0.
    int fixed = 0;
};

// The order of the tests matters: single opcodes are answered before the ranges that contain them,
// and many ranges give only their upper end because the lower ones have already returned.
OpcodeLength opcodeLength(quint16 op, bool version1)
{
    // Indexed by opcode, 0x00 to 0x23. The -1 entries are 0x01 and 0x11 to 0x14, which must be
    // answered before the table is used.
    static constexpr int Fixed00To23[] = {0, -1, 8, 2, 1, 2, 4, 4, 2, 8, 8, 4, 4, 2, 4, 4,
                                         8, -1, -1, -1, -1, 2, 2, 0, 0, 0, 6, 6, 0, 6, 0, 6,
                                         8, 4, 6, 2};
    if (op == Version)
        return {Length::Fixed, version1 ? 1 : 2};
    if (op >= BackgroundPixPat && op <= FillPixPat)
        return {version1 ? Length::Unknown : Length::PixPattern};
    if (op == ClipRegion)
        return {Length::Region};
    if (op <= 0x0023)
        return {Length::Fixed, Fixed00To23[op]};
    if (op <= 0x0027)
        return {Length::WordCounted};
    if (op == LongText)
        return {Length::Text, 4};
    if (op == HorizontalText || op == VerticalText)
        return {Length::Text, 1};
    if (op == DiagonalText)
        return {Length::Text, 2};
    if (op <= 0x002F)
        return {Length::WordCounted};
    if (op <= 0x008F) {
        // Rectangles, rounded rectangles, ovals, arcs, polygons and regions:
        // eight opcodes each, the last four reusing the previous shape.
        static constexpr int ShapeLengths[] = {8, 8, 8, 12};
        // Opcode 0x0048 gives (0x48 - 0x30) / 16 = 1 with a low digit of 8: the second family,
        // reusing its shape, so no data follows.
        const int family = (op - 0x0030) / 16;
        const bool sameShape = (op & 0x0F) >= 8;
        if (family >= 4)
            return sameShape ? OpcodeLength{Length::Fixed, 0} : OpcodeLength{Length::Region};
        // An arc is a rectangle of 8 bytes and two angles of 2 each; reusing the shape still
        // leaves the 4 bytes of angles.
        return {Length::Fixed, sameShape ? (family == 3 ? 4 : 0) : ShapeLengths[family]};
    }
    if ((op >= 0x0092 && op <= 0x0097) || (op >= 0x009C && op <= 0x009F) || (op >= 0x00A2 && op <= 0x00AF))
        return {Length::WordCounted};
    if (op == ShortComment)
        return {Length::Fixed, 2};
    if (op == LongComment)
        return {Length::Comment};
    if (op >= 0x00B0 && op <= 0x00CF)
        return {Length::Fixed, 0};
    if (op >= 0x00D0 && op <= 0x00FE)
        return {Length::LongCounted};
    // The high byte counts words of data: 0x0200 is followed by 2 * 2 = 4 bytes.
    if (op >= 0x0100 && op <= 0x7FFF)
        return {Length::Fixed, (op >> 8) * 2};
    if (op >= 0x8000 && op <= 0x80FF)
        return {Length::Fixed, 0};
    if (op >= 0x8100)
        return {Length::LongCounted};
    // What is left are the raster opcodes and EndOfPicture, which the reader handles before asking
    // for a length.
    return {Length::Unknown};
}

// Good for one read(): the cursor, the canvas and the pixels spent are not reset.
class PictReader
{
public:
    explicit PictReader(QByteArrayView data) : m_cursor(data) {}

    QImage read()
    {
        m_cursor.uint16(); // the size of old, 16-bit, and wrong for larger pictures
        m_frame = PictPixMap::readRect(m_cursor);
        if (m_frame.isEmpty() || !readVersion())
            return {};
        while (m_cursor.ok()) {
            // The version decides the width of every opcode, which is why it has to be known
            // before the loop.
            const quint16 op = m_version1 ? m_cursor.uint8() : m_cursor.uint16();
            if (!m_cursor.ok() || op == EndOfPicture || !readOpcode(op))
                break;
            // Version 2 opcodes start on a word boundary; after a text or comment of odd length,
            // the next one would otherwise be read a byte too early.
            if (!m_version1)
                m_cursor.alignToWord();
        }
        return m_canvas;
    }

private:
    bool readVersion()
    {
        // Each attempt reads from a copy, so a mismatch leaves m_cursor at the version mark.
        BigEndianCursor version1 = m_cursor;
        if (version1.uint8() == 0x11 && version1.uint8() == 0x01 && version1.ok()) {
            m_version1 = true;
            m_cursor = version1;
            return true;
        }
        BigEndianCursor version2 = m_cursor;
        if (version2.uint16() == Version && version2.uint16() == Version2Word && version2.ok()) {
            m_cursor = version2;
            return true;
        }
        return false;
    }

    bool readOpcode(quint16 op)
    {
        switch (op) {
        case HeaderOp:
            return readHeader();
        case BitsRect:
        case BitsRegion:
        case PackBitsRect:
        case PackBitsRegion:
            return readRaster(PictPixMap::readIndexed(m_cursor), op == BitsRegion || op == PackBitsRegion,
                              op == PackBitsRect || op == PackBitsRegion);
        case DirectBitsRect:
        case DirectBitsRegion:
            m_cursor.skip(4); // base address
            return readRaster(PictPixMap::readDirect(m_cursor), op == DirectBitsRegion, true);
        default:
            return skipOpcode(opcodeLength(op, m_version1));
        }
    }

    // The extended header names the picture's own resolution and bounds,
    // which the drawing then uses instead of the frame.
    bool readHeader()
    {
        const int version = m_cursor.int16();
        // Both forms take 24 bytes: 2 + 22 here, or 2 + 10 + 8 + 4 with the bounds.
        if (version != ExtendedHeaderVersion)
            return m_cursor.skip(22);
        m_cursor.skip(10); // reserved word, resolutions
        const QRect bounds = PictPixMap::readRect(m_cursor);
        m_cursor.skip(4);
        // Empty bounds leave the frame from the start of the picture in use.
        if (!bounds.isEmpty())
            m_frame = bounds;
        return m_cursor.ok();
    }

    bool skipOpcode(const OpcodeLength &length)
    {
        switch (length.kind) {
        case Length::Fixed:
            return m_cursor.skip(length.fixed);
        case Length::Region:
            return PictPixMap::skipRegion(m_cursor);
        case Length::WordCounted:
            return m_cursor.skip(m_cursor.uint16());
        case Length::LongCounted: {
            const quint32 size = m_cursor.uint32();
            // The size is compared with the bytes left before it is used, so a length past the end
            // stops the reading.
            return m_cursor.ok() && size <= quint32(m_cursor.bytesLeft()) && m_cursor.skip(size);
        }
        case Length::Text:
            m_cursor.skip(length.fixed);
            return m_cursor.skip(m_cursor.uint8());
        case Length::Comment:
            m_cursor.skip(2);
            return m_cursor.skip(m_cursor.uint16());
        case Length::PixPattern:
            return skipPixPattern();
        case Length::Unknown:
            break;
        }
        return false;
    }

    bool skipPixPattern()
    {
        constexpr int PixelMapPattern = 1;
        constexpr int RgbPattern = 2;
        const int type = m_cursor.uint16();
        m_cursor.skip(8); // the 1-bit pattern
        if (type == RgbPattern)
            return m_cursor.skip(6);
        if (type != PixelMapPattern)
            return false;
        const std::optional<PictPixMap> map = PictPixMap::readPatternMap(m_cursor);
        // The pattern is not drawn, but its packed rows have to be read to find where they end, so
        // it is charged like a raster.
        return map && spend(map->bounds()) && !map->readPixels(m_cursor, true).isNull();
    }

    bool readRaster(const std::optional<PictPixMap> &map, bool withRegion, bool packed)
    {
        if (!map)
            return false;
        const QRect source = PictPixMap::readRect(m_cursor);
        const QRect target = PictPixMap::readRect(m_cursor);
        m_cursor.skip(2); // transfer mode: copying is what raster pictures use
        // The region lies between the transfer mode and the pixels, so it must be skipped before
        // they are read. The budget is charged before any pixels are decoded.
        if (!m_cursor.ok() || (withRegion && !PictPixMap::skipRegion(m_cursor)) || !spend(map->bounds()))
            return false;
        const QImage pixels = map->readPixels(m_cursor, packed);
        if (pixels.isNull())
            return false;
        // The source is given in the map's coordinates: with bounds starting at (10, 20), a source
        // at (15, 20) starts at (5, 0) in the image.
        return draw(pixels, source.translated(-map->bounds().topLeft()), target);
    }

    bool draw(const QImage &pixels, const QRect &source, const QRect &target)
    {
        const QRect clippedSource = source & pixels.rect();
        // Nothing to draw is no failure: the pixels have been read, so the cursor is ready for the
        // next opcode.
        if (clippedSource.isEmpty() || target.isEmpty())
            return true;
        // The target is charged at its full area, including what falls outside the canvas.
        if (!spend(target) || !makeCanvas())
            return false;
        QPainter painter(&m_canvas);
        // The frame's top left corner is the canvas's origin; the source is scaled when the target
        // differs in size.
        painter.drawImage(QRectF(target.translated(-m_frame.topLeft())), pixels, QRectF(clippedSource));
        return true;
    }

    bool makeCanvas()
    {
        // Later rasters share the canvas and paint over earlier ones.
        if (!m_canvas.isNull())
            return true;
        // The frame comes from the data, so its area is checked, in 64 bits, before memory is
        // asked for.
        if (qint64(m_frame.width()) * m_frame.height() > PictPixMap::MaximumPixels)
            return false;
        m_canvas = QImage(m_frame.size(), QImage::Format_RGB32);
        if (m_canvas.isNull())
            return false;
        // A new QImage holds uninitialised pixels; white shows wherever no raster lands.
        m_canvas.fill(Qt::white);
        return true;
    }

    bool spend(const QRect &area)
    {
        // A raster pays for its map and again for its target: 100 by 100 drawn at 200 by 200 costs
        // 10000 + 40000 = 50000 pixels.
        m_pixelsSpent += qint64(area.width()) * area.height();
        return m_pixelsSpent <= PixelBudget;
    }

    BigEndianCursor m_cursor;
    bool m_version1 = false;
    QRect m_frame;
    QImage m_canvas;
    qint64 m_pixelsSpent = 0;
};

} // namespace

QImage PictDecoder::decode(QByteArrayView data)
{
    return PictReader(data).read();
}
