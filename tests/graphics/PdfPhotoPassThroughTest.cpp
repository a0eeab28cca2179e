#include "graphics/JpegPictureSources.h"
#include "graphics/PdfPhotoPassThrough.h"
#include "graphics/PdfPictureDrawing.h"
#include "platform/files/FileReference.h"
#include "support/PdfImageList.h"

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

namespace {

// A photo of 640 x 480 pixels as a camera leaves it: a JPEG file, read as
// the program reads pictures. Green on the left, blue on the right.
struct Photo
{
    QString path;
    QByteArray bytes;
    QImage picture;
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
    QImageReader reader(path);
    reader.setAutoTransform(true);
    Photo photo{path, {}, reader.read()};
    const FileReference source = FileReference::atPath(path);
    JpegPictureSources::remember(photo.picture, source, *source.stamp());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    photo.bytes = file.readAll();
    return photo;
}

QImage filled(QImage::Format format, const QColor &colour)
{
    QImage picture(200, 100, format);
    picture.fill(colour);
    return picture;
}

// Draws two pages on a PDF as the program's output does (keeping every
// pixel unless told otherwise), the pictures through drawPicture.
QByteArray pdfOf(const std::function<void(QPainter &, int page)> &draw)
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
    draw(painter, 0);
    writer.newPage();
    draw(painter, 1);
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
const QRectF Cropped(50, 350, 160, 120);
const QRectF Clear(400, 50, 100, 50);
const QRectF Opaque(400, 350, 100, 50);

} // namespace

// A photo without transparency goes into a PDF as JPEG data: drawn whole
// while a pass-through is current, its file's own bytes, once for every page
// it shows on; drawn in part, its pixels encoded anew. Other pictures keep
// every pixel. The pages show the photo where it was drawn.
TEST(PdfPhotoPassThrough, APhotoGoesInAsItsFileOrAsJpegAndOtherPicturesKeepEveryPixel)
{
    QTemporaryDir folder;
    const Photo photo = writtenPhoto(folder, QStringLiteral("Meadow.jpg"));
    ASSERT_FALSE(photo.picture.isNull());
    const QImage translucent = filled(QImage::Format_ARGB32, QColor(255, 0, 0, 128));
    const QImage drawing = filled(QImage::Format_RGB32, Qt::yellow);

    PdfPhotoPassThrough photos;
    QByteArray drawn;
    {
        const PdfPhotoPassThrough::Current passingThrough(photos);
        drawn = pdfOf([&](QPainter &painter, int page) {
            drawPicture(painter, Whole, photo.picture, QRectF(photo.picture.rect()));
            if (page > 0)
                return;
            drawPicture(painter, Cropped, photo.picture, QRectF(0, 0, 320, 240));
            drawPicture(painter, Clear, translucent, QRectF(translucent.rect()));
            drawPicture(painter, Opaque, drawing, QRectF(drawing.rect()));
        });
    }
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
    ASSERT_EQ(whole.size(), 2u) << "on both pages";
    EXPECT_EQ(whole[0].encoding, QStringLiteral("jpeg"));
    EXPECT_EQ(whole[0].object, whole[1].object) << "one image object";
    const std::vector<PdfImageRow> part = rowsOf(320, 240);
    ASSERT_EQ(part.size(), 1u);
    EXPECT_EQ(part[0].encoding, QStringLiteral("jpeg"));
    const std::vector<PdfImageRow> others = rowsOf(200, 100);
    ASSERT_EQ(others.size(), 2u);
    for (const PdfImageRow &row : others)
        EXPECT_EQ(row.encoding, QStringLiteral("image")) << "deflated, every pixel kept";
    EXPECT_EQ(rowsOf(200, 100, "smask").size(), 1u) << "the translucent one's transparency";

    const std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(pdf);
    ASSERT_TRUE(document);
    for (int page = 0; page < 2; ++page) {
        const QImage shown = document->page(page)->renderToImage(72, 72);
        const QColor left = shown.pixelColor(QPointF(Whole.left() + 40, Whole.center().y()).toPoint());
        const QColor right = shown.pixelColor(QPointF(Whole.right() - 40, Whole.center().y()).toPoint());
        EXPECT_GT(left.green(), 150) << page;
        EXPECT_GT(right.blue(), 150) << page;
    }

    // Without a pass-through the photo is still JPEG, its pixels encoded anew.
    const std::vector<PdfImageRow> unpassed = imagesOf(folder, pdfOf([&](QPainter &painter, int) {
        drawPicture(painter, Whole, photo.picture, QRectF(photo.picture.rect()));
    }));
    ASSERT_EQ(unpassed.size(), 2u);
    EXPECT_EQ(unpassed[0].encoding, QStringLiteral("jpeg"));
}

// The frame a PDF takes whole: 8-bit grey or colour, baseline or
// progressive; anything else is encoded anew.
TEST(PdfPhotoPassThrough, OnlyJpegFramesAPdfReaderDecodesGoInWhole)
{
    QTemporaryDir folder;
    const Photo photo = writtenPhoto(folder, QStringLiteral("Sea.jpg"));
    const std::optional<JpegPictureSources::JpegFile> frame = JpegPictureSources::frameOf(photo.bytes);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->size, QSize(640, 480));
    EXPECT_EQ(frame->components, 3);
    const auto withFrameByte = [&](qsizetype at, char value) {
        QByteArray changed = photo.bytes;
        changed[at] = value;
        return changed;
    };
    const qsizetype start = photo.bytes.indexOf(QByteArray("\xff\xc0", 2));
    ASSERT_GT(start, 0);
    EXPECT_FALSE(JpegPictureSources::frameOf(withFrameByte(start + 1, char(0xc3)))) << "lossless";
    EXPECT_FALSE(JpegPictureSources::frameOf(withFrameByte(start + 4, 12))) << "12 bits a sample";
    EXPECT_FALSE(JpegPictureSources::frameOf(withFrameByte(start + 9, 4))) << "four samples a pixel";
    EXPECT_TRUE(JpegPictureSources::frameOf(withFrameByte(start + 1, char(0xc2)))) << "progressive";
    EXPECT_FALSE(JpegPictureSources::frameOf(QByteArray("not a picture")));

    // A file changed since it was read stands for the picture no more.
    ASSERT_TRUE(JpegPictureSources::fileOf(photo.picture));
    QFile file(photo.path);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("more");
    file.close();
    EXPECT_FALSE(JpegPictureSources::fileOf(photo.picture));
    EXPECT_FALSE(JpegPictureSources::fileOf(photo.picture.copy(0, 0, 10, 10))) << "not the file's pixels";
}
