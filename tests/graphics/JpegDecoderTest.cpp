#include "graphics/JpegDecoder.h"
#include "support/ExifOrientation.h"
#include "support/JpegBytes.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <gtest/gtest.h>

#include <atomic>

namespace {

// A photo of 800 x 600 pixels: four quarters of four colours, so that a
// picture turned or scaled wrong shows it.
const QRgb QuarterColours[] = {qRgb(210, 40, 40), qRgb(40, 190, 60), qRgb(40, 60, 210), qRgb(220, 210, 40)};

QImage quartersPhoto(const QSize &size = QSize(800, 600))
{
    QImage pixels(size, QImage::Format_RGB32);
    QPainter painter(&pixels);
    const int halfWidth = size.width() / 2;
    const int halfHeight = size.height() / 2;
    for (int quarter = 0; quarter < 4; ++quarter)
        painter.fillRect(QRect((quarter % 2) * halfWidth, (quarter / 2) * halfHeight, halfWidth, halfHeight),
                         QuarterColours[quarter]);
    return pixels;
}

QByteArray qualityJpegOf(const QImage &picture, bool progressive = false)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(90);
    writer.setProgressiveScanWrite(progressive);
    EXPECT_TRUE(writer.write(picture));
    return bytes;
}

std::variant<JpegDecoder::Decoded, QString> decodedFrom(const QByteArray &bytes, const QSize &wanted,
                                                    qint64 mostPixels = JpegDecoder::MostPixels,
                                                    const std::atomic_bool *cancelled = nullptr)
{
    QBuffer file;
    file.setData(bytes);
    file.open(QIODevice::ReadOnly);
    return JpegDecoder::decode(file, wanted, mostPixels, cancelled);
}

// The colour at the middle of each quarter of a picture.
std::vector<QColor> quarterMiddles(const QImage &picture)
{
    std::vector<QColor> middles;
    for (int quarter = 0; quarter < 4; ++quarter)
        middles.push_back(picture.pixelColor((quarter % 2) * picture.width() / 2 + picture.width() / 4,
                                             (quarter / 2) * picture.height() / 2 + picture.height() / 4));
    return middles;
}

int colourDistance(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

} // namespace

// A photo is decoded at the least eighth of its size that has the pixels
// asked for, at all of them when more are asked for than it has, and
// smaller than asked when the bound on pixels says so.
TEST(JpegDecoder, DecodesAtTheLeastEighthThatHasThePixelsAsked)
{
    const QByteArray photo = qualityJpegOf(quartersPhoto());
    struct Case
    {
        QSize wanted;
        qint64 mostPixels;
        QSize decoded;
    };
    const Case cases[] = {
        {QSize(1, 1), JpegDecoder::MostPixels, QSize(100, 75)},
        {QSize(100, 75), JpegDecoder::MostPixels, QSize(100, 75)},
        {QSize(101, 10), JpegDecoder::MostPixels, QSize(200, 150)},
        {QSize(10, 300), JpegDecoder::MostPixels, QSize(400, 300)},
        {QSize(799, 1), JpegDecoder::MostPixels, QSize(800, 600)},
        {QSize(2000, 2000), JpegDecoder::MostPixels, QSize(800, 600)},
        {QSize(), JpegDecoder::MostPixels, QSize(800, 600)},
        {QSize(), 300 * 200, QSize(200, 150)},
    };
    for (const bool progressive : {false, true}) {
        const QByteArray bytes = progressive ? qualityJpegOf(quartersPhoto(), true) : photo;
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << (progressive ? "progressive, " : "") << c.wanted.width() << " x "
                                            << c.wanted.height() << " within " << c.mostPixels);
            const auto result = decodedFrom(bytes, c.wanted, c.mostPixels);
            ASSERT_TRUE(std::holds_alternative<JpegDecoder::Decoded>(result));
            const JpegDecoder::Decoded &picture = std::get<JpegDecoder::Decoded>(result);
            EXPECT_EQ(picture.image.size(), c.decoded);
            EXPECT_TRUE(picture.damage.isEmpty()) << qPrintable(picture.damage);
            const std::vector<QColor> middles = quarterMiddles(picture.image);
            for (int quarter = 0; quarter < 4; ++quarter)
                EXPECT_LT(colourDistance(middles[quarter], QColor(QuarterColours[quarter])), 24) << quarter;
        }
    }
    EXPECT_FALSE(std::holds_alternative<JpegDecoder::Decoded>(decodedFrom(photo, QSize(1, 1), 10)))
        << "not even an eighth within the bound";
    const auto grey = decodedFrom(qualityJpegOf(quartersPhoto().convertToFormat(QImage::Format_Grayscale8)), QSize(50, 50));
    ASSERT_TRUE(std::holds_alternative<JpegDecoder::Decoded>(grey));
    EXPECT_EQ(std::get<JpegDecoder::Decoded>(grey).image.format(), QImage::Format_Grayscale8);
}

// A phone's photo comes out turned as its file names, in each of the eight
// orientations, as Qt's own reader turns it; its header tells the size it
// is shown at. Asked for pixels as shown, a quarter-turned photo is decoded
// for them.
TEST(JpegDecoder, TurnsAPhotoAsItsFileNames)
{
    const QByteArray upright = qualityJpegOf(quartersPhoto());
    for (quint16 orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        const QByteArray bytes = withExifOrientation(upright, orientation);
        QBuffer file;
        file.setData(bytes);
        file.open(QIODevice::ReadOnly);
        const auto header = JpegDecoder::readHeader(file);
        ASSERT_TRUE(std::holds_alternative<JpegDecoder::Header>(header));
        const QSize shown = orientation >= 5 ? QSize(600, 800) : QSize(800, 600);
        EXPECT_EQ(std::get<JpegDecoder::Header>(header).shownSize(), shown);
        EXPECT_EQ(std::get<JpegDecoder::Header>(header).frameSize, QSize(800, 600));

        const auto result = decodedFrom(bytes, shown / 4);
        ASSERT_TRUE(std::holds_alternative<JpegDecoder::Decoded>(result));
        const QImage picture = std::get<JpegDecoder::Decoded>(result).image;
        EXPECT_EQ(picture.size(), shown / 4);
        QBuffer again;
        again.setData(bytes);
        again.open(QIODevice::ReadOnly);
        QImageReader reader(&again, "jpeg");
        reader.setAutoTransform(true);
        const std::vector<QColor> expected = quarterMiddles(reader.read());
        const std::vector<QColor> middles = quarterMiddles(picture);
        for (int quarter = 0; quarter < 4; ++quarter)
            EXPECT_LT(colourDistance(middles[quarter], expected[quarter]), 24) << quarter;
    }
}

// A file that decodes only in part gives the pixels that decode and says
// what is wrong; one that does not decode at all says why, and nothing is
// taken for whole. Each kind of damage, in a baseline and a progressive
// file.
TEST(JpegDecoder, TellsWhatIsWrongWithADamagedFile)
{
    for (const bool progressive : {false, true}) {
        SCOPED_TRACE(progressive ? "progressive" : "baseline");
        const QByteArray whole = qualityJpegOf(quartersPhoto(), progressive);
        const qsizetype coded = JpegBytes::firstScanData(whole);
        const QByteArray endOfImage("\xff\xd9", 2);
        const QByteArray withFalseEnd = JpegBytes::withinFirstScan(whole, endOfImage);
        struct Damage
        {
            const char *what;
            QByteArray bytes;
        };
        const Damage partial[] = {
            {"cut off", whole.first(whole.size() * 2 / 3)},
            {"a scan without coded data", whole.first(coded) + endOfImage},
            {"an end marker in a scan", withFalseEnd},
            {"cut at an end marker in a scan", withFalseEnd.first(withFalseEnd.indexOf(endOfImage, coded) + 2)},
            {"a marker out of place in a scan", JpegBytes::withinFirstScan(whole, QByteArray("\xff\xd3", 2))},
        };
        for (const Damage &damage : partial) {
            SCOPED_TRACE(damage.what);
            for (const QSize &wanted : {QSize(1, 1), QSize()}) {
                const auto result = decodedFrom(damage.bytes, wanted);
                ASSERT_TRUE(std::holds_alternative<JpegDecoder::Decoded>(result));
                const JpegDecoder::Decoded &picture = std::get<JpegDecoder::Decoded>(result);
                EXPECT_FALSE(picture.image.isNull());
                EXPECT_FALSE(picture.damage.isEmpty());
            }
        }

        QByteArray tables = whole;
        const qsizetype quantisation = whole.indexOf(QByteArray("\xff\xdb", 2));
        tables[quantisation + 4] = char(0x07); // a table number a file may not name
        const Damage unreadable[] = {
            {"a broken quantisation table", tables},
            {"no frame", whole.first(quantisation)},
            {"no picture at all", QByteArray("not a picture")},
        };
        for (const Damage &damage : unreadable) {
            SCOPED_TRACE(damage.what);
            const auto result = decodedFrom(damage.bytes, QSize(1, 1));
            ASSERT_TRUE(std::holds_alternative<QString>(result));
            EXPECT_FALSE(std::get<QString>(result).isEmpty());
        }
    }
}

TEST(JpegDecoder, StopsWhenCancelled)
{
    const std::atomic_bool cancelled = true;
    const auto result = decodedFrom(qualityJpegOf(quartersPhoto()), QSize(), JpegDecoder::MostPixels, &cancelled);
    ASSERT_TRUE(std::holds_alternative<QString>(result));
    EXPECT_EQ(std::get<QString>(result), QStringLiteral("cancelled"));
}
