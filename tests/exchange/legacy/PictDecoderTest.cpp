/*
 * Checks PictDecoder::decode against pictures whose pixels are known beforehand. Some come from
 * fixture files, each paired with a PNG of the same name; the rest are assembled in memory with
 * Picture and Bytes from the same pixel rows that imageOf turns into the expected image. Both
 * kinds are compared by firstDifference, whose empty string means equal, so a failing test prints
 * the pixel at fault. Input that can't be decoded is expected to give a null image.
 */
#include "exchange/legacy/readers/PictDecoder.h"
#include "support/LegacyFileWriter.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

using namespace legacy;

namespace {

QString fixture(const QString &name)
{
    // LEGACY_FIXTURES has to be a string literal: it is joined to the slash at compile time.
    return QStringLiteral(LEGACY_FIXTURES "/") + name;
}

QByteArray pictureDataOfFile(const QString &path)
{
    QFile file(path);
    // EXPECT and not ASSERT, which can't be used in a function that returns a value. A file that
    // did not open goes on as empty data.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path);
    // decode takes the picture without the header that precedes it in a file, as the pictures
    // built in memory are passed. For a file shorter than the header, mid gives an empty array.
    return file.readAll().mid(PictDecoder::FileHeaderSize);
}

// The first pixel that differs, or an empty string when the pictures agree.
std::string firstDifference(const QImage &decoded, const QImage &expected)
{
    // Sizes come first because the loops below read both images at the coordinates of the expected
    // one. A failed decode shows up here as "size 0x0".
    if (decoded.size() != expected.size())
        return QStringLiteral("size %1x%2, expected %3x%4")
            .arg(decoded.width()).arg(decoded.height()).arg(expected.width()).arg(expected.height()).toStdString();
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            // The mask drops the alpha byte, so only red, green and blue count. A difference reads
            // like "(3, 1) is 00ff00, expected ff0000".
            const QRgb got = decoded.pixel(x, y) & 0xFFFFFF;
            const QRgb want = expected.pixel(x, y) & 0xFFFFFF;
            if (got != want)
                return QStringLiteral("(%1, %2) is %3, expected %4")
                    .arg(x).arg(y).arg(got, 6, 16, QChar(u'0')).arg(want, 6, 16, QChar(u'0')).toStdString();
        }
    }
    return {};
}

// The first row sets the width, so no row may be longer than it. value(0) makes an empty list a
// null image where rows[0] would be out of range.
QImage imageOf(const PixelRows &rows)
{
    QImage image(int(rows.value(0).size()), int(rows.size()), QImage::Format_RGB32);
    for (int y = 0; y < rows.size(); ++y) {
        for (int x = 0; x < rows[y].size(); ++x)
            image.setPixel(x, y, 0xFF000000 | rows[y][x]);
    }
    return image;
}

// Eight columns of colours over three rows, with runs for the packing.
const PixelRows Colours = {
    {0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xFFFFFF},
    {0x000000, 0x808080, 0x808080, 0x808080, 0x808080, 0x808080, 0x808080, 0xF0F0F0},
    {0x102030, 0x405060, 0x708090, 0xA0B0C0, 0xD0E0F0, 0x010203, 0x040506, 0x070809},
};

// The distinct colours in order of first appearance. Colours gives 16 entries: red 0, green 1,
// blue 2, 0x123456 3, white 4, then black 5 from the second row, and so on.
QList<quint32> paletteOf(const PixelRows &rows)
{
    QList<quint32> palette;
    for (const QList<quint32> &row : rows) {
        for (const quint32 colour : row) {
            if (!palette.contains(colour))
                palette.append(colour);
        }
    }
    return palette;
}

// Each pixel as one byte, its position in the palette: the first row of Colours becomes 0 0 0 0 1
// 2 3 4. The palette must hold every colour of the rows, since indexOf gives -1 for a missing one,
// and no more than 256 entries, or the positions don't fit a byte.
QList<QByteArray> indexesOf(const PixelRows &rows, const QList<quint32> &palette)
{
    QList<QByteArray> indexes;
    for (const QList<quint32> &row : rows) {
        QByteArray line;
        for (const quint32 colour : row)
            line.append(char(palette.indexOf(colour)));
        indexes.append(line);
    }
    return indexes;
}

// 16 x 2 pixels of black and white: the bytes 0xF0 0x0F, then 0xAA 0x55.
const QList<QByteArray> BitmapRows = {QByteArray("\xF0\x0F", 2), QByteArray("\xAA\x55", 2)};

QImage bitmapImage()
{
    PixelRows rows(2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 16; ++x) {
            // A set bit is black, and the highest bit of a byte is the leftmost pixel. For x = 12
            // in the first row, byte 1 is 0x0F and the shift is 3, which leaves a 1: black. That
            // row is four black, eight white and four black pixels.
            const bool black = (uchar(BitmapRows[y][x / 8]) >> (7 - x % 8) & 1) != 0;
            rows[y].append(black ? 0x000000 : 0xFFFFFF);
        }
    }
    return imageOf(rows);
}

// 16-bit colour keeps five bits of each component.
PixelRows fiveBitColours()
{
    PixelRows rows = Colours;
    for (QList<quint32> &row : rows) {
        for (quint32 &colour : row) {
            quint32 reduced = 0;
            for (int shift : {16, 8, 0}) {
                const int five = (colour >> shift & 0xFF) >> 3;
                // The five bits go to the top of the byte and their own upper three fill the low
                // end, so 0xFF stays 0xFF and 0 stays 0. In between, values shift a little: 0x80
                // gives 16, then 128 | 4 = 0x84.
                reduced |= quint32(five << 3 | five >> 2) << shift;
            }
            colour = reduced;
        }
    }
    return rows;
}

} // namespace

TEST(PictDecoder, DecodesPicturesMadeByOtherProgramsToTheirSourcePixels)
{
    for (const char *name : {"imagemagick-indexed", "imagemagick-direct", "netpbm-small", "netpbm-wide"}) {
        SCOPED_TRACE(name);
        const QImage decoded = PictDecoder::decode(pictureDataOfFile(fixture(QString::fromLatin1(name) + ".pict")));
        const QImage source(fixture(QString::fromLatin1(name) + ".png"));
        // Without this, a missing PNG and a failed decode would both be null images of the same
        // size and would pass as equal.
        ASSERT_FALSE(source.isNull());
        EXPECT_EQ(firstDifference(decoded, source.convertToFormat(QImage::Format_RGB32)), "");
    }
}

TEST(PictDecoder, DecodesEachRasterKind)
{
    const QRect frame(0, 0, 8, 3);
    const QList<quint32> palette = paletteOf(Colours);
    // The second number is the length in bytes of the text that follows it.
    const QByteArray comment = Bytes().u16(100).u16(4).raw("note").data();
    // In the case with skipped opcodes, the raster is found only if each opcode before it is
    // passed over by its exact length. The region's first word, 10, counts all five of its
    // two-byte words, itself included.
    const struct
    {
        const char *name;
        QByteArray data;
        QImage expected;
    } cases[] = {
        {"version 1, unpacked bitmap", Picture(1, QRect(0, 0, 16, 2)).bitmap(QRect(0, 0, 16, 2), BitmapRows, false).data(),
         bitmapImage()},
        {"version 1, packed bitmap",
         Picture(1, QRect(0, 0, 64, 1)).bitmap(QRect(0, 0, 64, 1), {QByteArray(8, '\xFF')}, true).data(),
         imageOf({QList<quint32>(64, 0x000000)})},
        {"version 2, bitmap", Picture(2, QRect(0, 0, 16, 2)).bitmap(QRect(0, 0, 16, 2), BitmapRows, false).data(),
         bitmapImage()},
        {"indexed, packed", Picture(2, frame).indexed8(frame, palette, indexesOf(Colours, palette)).data(),
         imageOf(Colours)},
        {"indexed with a mask region, after comments and skipped opcodes",
         Picture(2, frame)
             .op(0x00A0, Bytes().u16(1).data())
             .op(0x00A1, comment)
             .op(0x001A, Bytes().u16(0).u16(0).u16(0).data())
             .op(0x0001, Bytes().u16(10).u16(0).u16(0).u16(3).u16(8).data())
             .op(0x002C, Bytes().u16(5).u16(3).u8(2).raw("Hi").data())
             .indexed8(frame, palette, indexesOf(Colours, palette), true)
             .data(),
         imageOf(Colours)},
        {"direct, 32 bits unpacked", Picture(2, frame).direct(frame, Colours, 32, 1).data(), imageOf(Colours)},
        {"direct, 32 bits without the pad byte", Picture(2, frame).direct(frame, Colours, 32, 2).data(),
         imageOf(Colours)},
        {"direct, 32 bits packed by component", Picture(2, frame).direct(frame, Colours, 32, 4).data(),
         imageOf(Colours)},
        {"direct, 16 bits packed by word", Picture(2, frame).direct(frame, Colours, 16, 3).data(),
         imageOf(fiveBitColours())},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(firstDifference(PictDecoder::decode(test.data), test.expected), "");
    }
}

TEST(PictDecoder, PlacesRastersInTheFrame)
{
    // A frame that does not start at the origin, a raster drawn twice its size
    // into its lower right part, the rest white.
    const QRect frame(100, 50, 8, 6);
    // Only the first two columns matter. The black filler makes the rows eight pixels wide, and
    // falls outside the frame once drawn.
    const PixelRows twoByTwo = {{0xFF0000, 0x00FF00, 0, 0, 0, 0, 0, 0}, {0x0000FF, 0x000000, 0, 0, 0, 0, 0, 0}};
    const QList<quint32> palette = paletteOf(twoByTwo);
    const QImage decoded = PictDecoder::decode(Picture(1, frame)
                                                   .bitmap(QRect(0, 0, 8, 1), {QByteArray(1, '\x80')}, false,
                                                           QRect(100, 50, 8, 1))
                                                   .data());
    EXPECT_EQ(decoded.size(), QSize(8, 6));
    // The target rectangle starts at the frame's own corner, (100, 50), which is pixel (0, 0) of
    // the image. Only the highest bit of 0x80 is set, so the next pixel is white.
    EXPECT_EQ(decoded.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(decoded.pixel(1, 0), qRgb(255, 255, 255));
    // The raster is one row high, so this row is background.
    EXPECT_EQ(decoded.pixel(0, 1), qRgb(255, 255, 255));

    // The target starts at 104 - 100 = 4 across and 52 - 50 = 2 down, and 16 x 4 is twice the
    // raster's 8 x 2. Red thus covers columns 4 and 5 of rows 2 and 3, green the two columns to
    // its right, blue the two rows below red. The frame ends at 108, which cuts off everything
    // from the third source column on.
    const QImage scaled = PictDecoder::decode(
        Picture(2, frame).indexed8(QRect(0, 0, 8, 2), palette, indexesOf(twoByTwo, palette), false, QRect(104, 52, 16, 4)).data());
    ASSERT_EQ(scaled.size(), QSize(8, 6));
    EXPECT_EQ(scaled.pixel(3, 1), qRgb(255, 255, 255));
    EXPECT_EQ(scaled.pixel(4, 2), qRgb(255, 0, 0));
    EXPECT_EQ(scaled.pixel(5, 3), qRgb(255, 0, 0));
    EXPECT_EQ(scaled.pixel(6, 2), qRgb(0, 255, 0));
    EXPECT_EQ(scaled.pixel(4, 4), qRgb(0, 0, 255));
}

TEST(PictDecoder, PicturesWithoutARasterAreUndecodable)
{
    const QRect frame(0, 0, 8, 8);
    // The raster cut short would need 8 x 8 x 4 = 256 bytes for its pixels alone, so 120 bytes end
    // inside it. The frame of 30000 x 30000 would take 3.6 GB at four bytes a pixel, though the
    // data holds a single row of 30000 / 8 = 3750 bytes.
    const struct
    {
        const char *name;
        QByteArray data;
    } cases[] = {
        {"only vector drawing",
         Picture(2, frame).op(0x0031, Bytes().u16(1).u16(1).u16(6).u16(6).data()).op(0x0020, QByteArray(8, '\0')).data()},
        {"an unknown opcode before the raster", Picture(1, frame).op(0x0012).bitmap(frame, {QByteArray(1, '\0')}, false).data()},
        {"a raster cut short", Picture(2, frame).direct(frame, PixelRows(8, QList<quint32>(8, 0xFF)), 32, 1).data().left(120)},
        {"a raster larger than any picture kept",
         Picture(2, QRect(0, 0, 30000, 30000)).bitmap(QRect(0, 0, 30000, 1), {QByteArray(3750, '\0')}, false).data()},
        {"no version", Bytes().u16(0).u16(0).u16(0).u16(8).u16(8).u16(0x1234).data()},
        {"an empty frame", Picture(2, QRect(0, 0, 0, 8)).bitmap(frame, {QByteArray(1, '\0')}, false).data()},
        {"garbage", QByteArray("This is plainly not a picture at all, whatever its name says.")},
        {"nothing", QByteArray()},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_TRUE(PictDecoder::decode(test.data).isNull());
    }
}
