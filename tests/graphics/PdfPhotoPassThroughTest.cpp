#include "graphics/JpegFrames.h"
#include "graphics/PageRecording.h"
#include "graphics/PdfPhotoPassThrough.h"
#include "graphics/PdfPictureDrawing.h"
#include "graphics/PictureRecording.h"
#include "support/ExifOrientation.h"
#include "support/JpegBytes.h"
#include "support/PictureOnDisk.h"
#include "support/PdfImageList.h"
#include "support/RenderOutput.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QPdfWriter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <poppler-qt6.h>

#include <algorithm>
#include <set>

namespace {

// A photo of 640 x 480 pixels as a camera leaves it: a JPEG file, drawn as
// the program draws a document's pictures. Green on the left, blue on the
// right.
struct Photo
{
    QString path;
    QByteArray bytes;
    std::shared_ptr<const PictureOnDisk> picture;
};

Photo writtenPhoto(const QTemporaryDir &folder, const QString &name)
{
    QImage pixels(640, 480, QImage::Format_RGB32);
    QRandomGenerator noise(7);
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x)
            pixels.setPixel(x, y, x < 320 ? qRgb(40 + int(noise.bounded(30)), 180, 60) : qRgb(40, 80, 200));
    const QString path = folder.filePath(name);
    EXPECT_TRUE(pixels.save(path, "JPEG", 80));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return {path, file.readAll(), std::make_shared<const PictureOnDisk>(path)};
}

// A picture file of another kind than JPEG, filled with one colour.
std::shared_ptr<const PictureOnDisk> filled(const QTemporaryDir &folder, const QString &name, QImage::Format format,
                                            const QColor &colour)
{
    QImage picture(200, 100, format);
    picture.fill(colour);
    const QString path = folder.filePath(name);
    EXPECT_TRUE(picture.save(path, "PNG"));
    return std::make_shared<const PictureOnDisk>(path);
}

// Draws pages on a PDF at 72 dpi, a point to the pixel, as the program's
// output does (keeping every pixel unless told otherwise), the pictures
// through drawPictureSource.
QByteArray pdfOf(int pages, const std::function<void(QPainter &, int page)> &draw)
{
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QSizeF(612, 792), QPageSize::Point));
    writer.setPageMargins(QMarginsF());
    QPainter painter(&writer);
    painter.setRenderHint(QPainter::LosslessImageRendering);
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            writer.newPage();
        draw(painter, page);
    }
    painter.end();
    return pdf;
}

std::vector<PdfImageRow> imagesOf(const QTemporaryDir &folder, const QByteArray &pdf)
{
    const QString path = folder.filePath(QStringLiteral("listed.pdf"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(pdf);
    file.close();
    return pdfImageList(path);
}

const QRectF Whole(50, 50, 320, 240);
const QRectF Recorded(50, 350, 160, 120);
const QRectF Clear(400, 50, 100, 50);
const QRectF Opaque(400, 350, 100, 50);

} // namespace

// A photo without transparency goes into a PDF as JPEG data: while a
// pass-through is current, its file's own bytes, once for every page it
// shows on, drawn straight or replayed from a recording that refers to it,
// and never decoded; without one, its pixels encoded anew. Other pictures
// keep every pixel. The pages show the photo where it was drawn.
TEST(PdfPhotoPassThrough, APhotoGoesInAsItsFileOrAsJpegAndOtherPicturesKeepEveryPixel)
{
    QTemporaryDir folder;
    const Photo photo = writtenPhoto(folder, QStringLiteral("Meadow.jpg"));
    const auto translucent = filled(folder, QStringLiteral("Clear.png"), QImage::Format_ARGB32, QColor(255, 0, 0, 128));
    const auto drawing = filled(folder, QStringLiteral("Yellow.png"), QImage::Format_RGB32, Qt::yellow);
    PageRecording recording;
    {
        QPainter recorder(&recording);
        drawPictureSource(recorder, Recorded, photo.picture);
    }
    recording.setBoundingRect(QRect(0, 0, 612, 792));

    PdfPhotoPassThrough photos;
    QByteArray drawn;
    {
        const PdfPhotoPassThrough::Current passingThrough(photos);
        drawn = pdfOf(2, [&](QPainter &painter, int page) {
            drawPictureSource(painter, Whole, photo.picture);
            if (page > 0)
                return;
            drawRecording(painter, QPointF(0, 0), recording);
            drawPictureSource(painter, Clear, translucent);
            drawPictureSource(painter, Opaque, drawing);
        });
    }
    EXPECT_EQ(photo.picture->decodings(), 0) << "the file checked, not decoded for the page";
    const QByteArray pdf = photos.substituted(drawn);
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_TRUE(pdf.contains(photo.bytes)) << "the file's own bytes";
    EXPECT_LT(pdf.size(), photo.bytes.size() + 40000);

    const std::vector<PdfImageRow> images = imagesOf(folder, pdf);
    const auto rowsOf = [&images](int width, int height, const char *type = "image") {
        std::vector<PdfImageRow> rows;
        std::copy_if(images.begin(), images.end(), std::back_inserter(rows), [&](const PdfImageRow &row) {
            return row.width == width && row.height == height && row.type == QLatin1String(type);
        });
        return rows;
    };
    const std::vector<PdfImageRow> whole = rowsOf(640, 480);
    ASSERT_EQ(whole.size(), 3u) << "on both pages, and replayed";
    for (const PdfImageRow &row : whole) {
        EXPECT_EQ(row.encoding, QStringLiteral("jpeg"));
        EXPECT_EQ(row.object, whole[0].object) << "one image object";
    }
    const std::vector<PdfImageRow> others = rowsOf(200, 100);
    ASSERT_EQ(others.size(), 2u);
    for (const PdfImageRow &row : others)
        EXPECT_EQ(row.encoding, QStringLiteral("image")) << "deflated, every pixel kept";
    EXPECT_EQ(rowsOf(200, 100, "smask").size(), 1u) << "the translucent one's transparency";

    const std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(pdf);
    ASSERT_TRUE(document);
    for (int page = 0; page < 2; ++page) {
        const QImage shown = document->page(page)->renderToImage(72, 72);
        for (const QRectF &where : page == 0 ? QList<QRectF>{Whole, Recorded} : QList<QRectF>{Whole}) {
            const QColor left = shown.pixelColor(QPointF(where.left() + where.width() / 8, where.center().y()).toPoint());
            const QColor right = shown.pixelColor(QPointF(where.right() - where.width() / 8, where.center().y()).toPoint());
            EXPECT_GT(left.green(), 150) << page;
            EXPECT_GT(right.blue(), 150) << page;
        }
    }

    // Without a pass-through the photo is still JPEG, its pixels encoded
    // anew, decoded for the 300 dots an inch of paper (all it has here).
    const std::vector<PdfImageRow> unpassed = imagesOf(folder, pdfOf(2, [&](QPainter &painter, int) {
        drawPictureSource(painter, Whole, photo.picture);
    }));
    ASSERT_EQ(unpassed.size(), 2u);
    EXPECT_EQ(unpassed[0].encoding, QStringLiteral("jpeg"));
    EXPECT_EQ(photo.picture->lastWanted(), QSize(640, 480));
}

// The frame a PDF takes whole: 8-bit grey or colour, baseline or
// progressive; anything else is encoded anew. A file changed after it was
// drawn is not put into the PDF.
TEST(PdfPhotoPassThrough, OnlyJpegFramesAPdfReaderDecodesGoInWhole)
{
    QTemporaryDir folder;
    const Photo photo = writtenPhoto(folder, QStringLiteral("Sea.jpg"));
    const std::optional<JpegFrames::WholeFile> frame = JpegFrames::wholeFileOf(photo.bytes);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->size, QSize(640, 480));
    EXPECT_EQ(frame->components, 3);
    EXPECT_EQ(frame->length, photo.bytes.size());
    const auto withFrameByte = [&](qsizetype at, char value) {
        QByteArray changed = photo.bytes;
        changed[at] = value;
        return changed;
    };
    const qsizetype start = photo.bytes.indexOf(QByteArray("\xff\xc0", 2));
    ASSERT_GT(start, 0);
    EXPECT_FALSE(JpegFrames::wholeFileOf(withFrameByte(start + 1, char(0xc3)))) << "lossless";
    EXPECT_FALSE(JpegFrames::wholeFileOf(withFrameByte(start + 4, 12))) << "12 bits a sample";
    EXPECT_FALSE(JpegFrames::wholeFileOf(withFrameByte(start + 9, 4))) << "four samples a pixel";
    EXPECT_FALSE(JpegFrames::wholeFileOf(QByteArray("not a picture")));

    PdfPhotoPassThrough photos;
    QByteArray drawn;
    {
        const PdfPhotoPassThrough::Current passingThrough(photos);
        drawn = pdfOf(1, [&](QPainter &painter, int) { drawPictureSource(painter, Whole, photo.picture); });
    }
    QFile file(photo.path);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("more");
    file.close();
    EXPECT_TRUE(photos.substituted(drawn).isEmpty()) << "its file is no longer the one drawn";
}

// A damaged file (cut off, a marker where none may stand, a scan without
// coded data, coded data cut short by an end marker) is never passed on as
// it is: readers decode it in part if at all, complain of it, and some
// printers stop on it. One that is whole goes in up to its end of image.
TEST(PdfPhotoPassThrough, OnlyWholeJpegFilesGoInAsTheyAre)
{
    QImage pixels(64, 40, QImage::Format_RGB32);
    QPainter painter(&pixels);
    painter.fillRect(pixels.rect(), QLinearGradient(0, 0, 64, 40));
    painter.drawEllipse(8, 4, 30, 30);
    painter.end();
    for (const bool progressive : {false, true}) {
        SCOPED_TRACE(progressive ? "progressive" : "baseline");
        const QByteArray whole = JpegBytes::of(pixels, progressive);
        ASSERT_TRUE(JpegFrames::wholeFileOf(whole));
        for (qsizetype cut = 0; cut < whole.size(); ++cut)
            ASSERT_FALSE(JpegFrames::wholeFileOf(whole.first(cut))) << "cut off after " << cut << " bytes";

        const qsizetype tables = whole.indexOf(QByteArray("\xff\xdb", 2));
        QByteArray overlong = whole;
        overlong[tables + 2] = char(0x7f);
        const qsizetype coded = JpegBytes::firstScanData(whole);
        const QByteArray endOfImage("\xff\xd9", 2);
        const QByteArray damaged[] = {
            JpegBytes::withinFirstScan(whole, QByteArray("\xff\x02", 2)),
            JpegBytes::withinFirstScan(whole, QByteArray("\xff\xd3", 2)),
            JpegBytes::withinFirstScan(whole, QByteArray("\xff\xd8", 2)),
            overlong,
            whole.first(whole.size() - 2) + QByteArray("\xff\xd8", 2),
            whole.first(coded) + endOfImage,
            JpegBytes::withinFirstScan(whole, endOfImage),
            JpegBytes::withinFirstScan(whole, endOfImage).first(JpegBytes::withinFirstScan(whole, endOfImage).indexOf(endOfImage, coded) + 2),
        };
        for (const QByteArray &bytes : damaged)
            EXPECT_FALSE(JpegFrames::wholeFileOf(bytes)) << (&bytes - damaged);

        const QByteArray trailing = whole + QByteArray("\xff\xd8\xff\xe1 a maker's second picture");
        const std::optional<JpegFrames::WholeFile> cutAtEnd = JpegFrames::wholeFileOf(trailing);
        ASSERT_TRUE(cutAtEnd);
        EXPECT_EQ(cutAtEnd->length, whole.size()) << "up to its end of image";
        EXPECT_FALSE(JpegFrames::wholeFileOf(JpegBytes::withinFirstScan(whole, QByteArray("\xff\xd0\x12\x34\xff\xff\xff\xd1", 8))))
            << "restarts its encoder did not write, though in order";
        EXPECT_TRUE(JpegFrames::wholeFileOf(whole.first(whole.size() - 2) + QByteArray("\xff\xff\xff\xd9", 4)))
            << "fill bytes before the end";
    }
}

namespace {

// A photo of 240 x 160 pixels in six squares of six colours, each turned or
// mirrored differently from all others.
const QRgb SquareColours[] = {qRgb(220, 40, 40), qRgb(40, 200, 60), qRgb(40, 60, 220),
                              qRgb(230, 220, 40), qRgb(200, 40, 210), qRgb(30, 200, 210)};
constexpr int Square = 80;

QImage squaresPhoto()
{
    QImage pixels(3 * Square, 2 * Square, QImage::Format_RGB32);
    QPainter painter(&pixels);
    for (int square = 0; square < 6; ++square)
        painter.fillRect(QRect((square % 3) * Square, (square / 3) * Square, Square, Square), SquareColours[square]);
    return pixels;
}

// The mean colour of `square` of a picture, its edges left out.
QColor meanIn(const QImage &picture, const QRect &square)
{
    const QRect inner = square.adjusted(12, 12, -12, -12);
    qint64 red = 0, green = 0, blue = 0;
    for (int y = inner.top(); y <= inner.bottom(); ++y) {
        for (int x = inner.left(); x <= inner.right(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            red += qRed(pixel);
            green += qGreen(pixel);
            blue += qBlue(pixel);
        }
    }
    const qint64 count = qint64(inner.width()) * inner.height();
    return QColor(int(red / count), int(green / count), int(blue / count));
}

} // namespace

// A phone's photo names how it is to be turned upright (or mirrored): it
// goes into a PDF as its own file's bytes, the frame as stored, turned by
// its placement on the page, which shows it as the program does: the
// squares of the picture read and turned lie where the PDF shows them, in
// every one of the eight orientations.
TEST(PdfPhotoPassThrough, ATurnedOrMirroredPhotoGoesInAsItsFileTurnedByItsPlacement)
{
    QTemporaryDir folder;
    const QByteArray upright = JpegBytes::of(squaresPhoto(), false);
    struct Turned
    {
        QString path;
        QByteArray bytes;
        QImage picture;
        std::shared_ptr<const PictureOnDisk> source;
    };
    std::vector<Turned> photos;
    for (quint16 orientation = 1; orientation <= 8; ++orientation) {
        Turned photo{folder.filePath(QStringLiteral("Turned %1.jpg").arg(orientation)),
                     withExifOrientation(upright, orientation), {}, {}};
        QFile file(photo.path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(photo.bytes);
        file.close();
        QImageReader reader(photo.path);
        reader.setAutoTransform(true);
        photo.picture = reader.read();
        ASSERT_EQ(photo.picture.size(), orientation >= 5 ? QSize(160, 240) : QSize(240, 160)) << orientation;
        photo.source = std::make_shared<const PictureOnDisk>(photo.path);
        photos.push_back(photo);
    }

    // Each on a page of its own.
    const QPointF origin(100, 120);
    PdfPhotoPassThrough passThrough;
    QByteArray drawn;
    {
        const PdfPhotoPassThrough::Current passingThrough(passThrough);
        drawn = pdfOf(int(photos.size()), [&](QPainter &painter, int page) {
            const Turned &photo = photos.at(page);
            drawPictureSource(painter, QRectF(origin, photo.picture.size()), photo.source);
        });
    }
    const QByteArray pdf = passThrough.substituted(drawn);
    ASSERT_FALSE(pdf.isEmpty());
    const std::vector<PdfImageRow> images = imagesOf(folder, pdf);
    ASSERT_EQ(images.size(), photos.size());
    std::set<int> objects;
    for (const PdfImageRow &row : images) {
        EXPECT_EQ(row.encoding, QStringLiteral("jpeg")) << row.page;
        EXPECT_EQ(QSize(row.width, row.height), QSize(240, 160)) << "the frame as stored, page " << row.page;
        objects.insert(row.object);
    }
    EXPECT_EQ(objects.size(), photos.size());
    for (const Turned &photo : photos)
        EXPECT_TRUE(pdf.contains(photo.bytes)) << qPrintable(photo.path);

    const std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(pdf);
    ASSERT_TRUE(document);
    ASSERT_EQ(document->numPages(), int(photos.size()));
    for (int page = 0; page < document->numPages(); ++page) {
        SCOPED_TRACE(page + 1);
        const Turned &photo = photos.at(page);
        const QImage shown = document->page(page)->renderToImage(72, 72).copy(QRect(origin.toPoint(),
                                                                                     photo.picture.size()));
        keepRendering(shown, QStringLiteral("PdfPhotoPassThrough_orientation%1").arg(page + 1));
        for (int y = 0; y < photo.picture.height(); y += Square) {
            for (int x = 0; x < photo.picture.width(); x += Square) {
                const QColor read = meanIn(photo.picture, QRect(x, y, Square, Square));
                const QColor printed = meanIn(shown, QRect(x, y, Square, Square));
                EXPECT_LE(std::max({std::abs(read.red() - printed.red()), std::abs(read.green() - printed.green()),
                                    std::abs(read.blue() - printed.blue())}),
                          12)
                    << "square at " << x << ", " << y << ": read " << qPrintable(read.name()) << ", printed "
                    << qPrintable(printed.name());
            }
        }
    }
}
