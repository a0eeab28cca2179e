#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QRgb>

#include <optional>

class BigEndianCursor;

// The raster records of the old picture format: a bitmap (1 bit, black on
// white) or a pixel map (indexed through a colour table, or direct 16- and
// 32-bit colour), and their rows of pixels, packed or not.
class PictPixMap
{
public:
    // The largest raster taken, in pixels; beyond it the picture counts as
    // undecodable rather than use up memory.
    static constexpr qint64 MaximumPixels = qint64(1) << 22;

    // A rectangle as top, left, bottom, right; empty when it holds no pixel.
    static QRect readRect(BigEndianCursor &cursor);
    // Passes over a region (its size word counts itself); false when damaged.
    static bool skipRegion(BigEndianCursor &cursor);

    // The record of BitsRect and PackBitsRect: row bytes, bounds and, for a
    // pixel map, its fields and colour table. None when damaged or too large.
    static std::optional<PictPixMap> readIndexed(BigEndianCursor &cursor);
    // The record of DirectBitsRect, after its base address word.
    static std::optional<PictPixMap> readDirect(BigEndianCursor &cursor);
    // A pixel map as a pattern holds it: no base address, then a colour table.
    static std::optional<PictPixMap> readPatternMap(BigEndianCursor &cursor);

    QRect bounds() const { return m_bounds; }
    // The rows of pixels that follow the record; null when they are damaged.
    // Indexed rows are packed when `packed` and the rows hold 8 bytes or more.
    QImage readPixels(BigEndianCursor &cursor, bool packed) const;

private:
    static std::optional<PictPixMap> readHeader(BigEndianCursor &cursor, bool requirePixMap);
    bool readColourTable(BigEndianCursor &cursor);
    bool isPlausible() const;
    QByteArrayView readRow(BigEndianCursor &cursor, bool packed, qsizetype unpackedSize, int unitSize,
                           QByteArray &buffer) const;
    QImage readIndexedPixels(BigEndianCursor &cursor, bool packed) const;
    QImage readDirectPixels(BigEndianCursor &cursor) const;

    int m_rowBytes = 0;
    bool m_isPixMap = false;
    bool m_isDirect = false;
    QRect m_bounds;
    int m_packType = 0;
    int m_pixelSize = 1;
    int m_cmpCount = 1;
    QList<QRgb> m_colours;
};
