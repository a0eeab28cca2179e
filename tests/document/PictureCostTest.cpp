#include "DocumentFileFixture.h"

#include "document/DecodedPictures.h"
#include "document/printing/PageExport.h"
#include "support/HeapPeak.h"
#include "support/ProcessorTime.h"
#include "support/SanitizerAllowance.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>

#include <fcntl.h>
#include <unistd.h>

namespace {

quint32 pngCheck(const QByteArray &bytes)
{
    quint32 crc = 0xffffffffu;
    for (const char c : bytes) {
        crc ^= uchar(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A PNG of `side` × `side` black pixels with alpha: a few kilobytes that
// decode to side² × 4 bytes (5600: 125 MB).
QByteArray hugePng(int side)
{
    const auto chunk = [](const QByteArray &type, const QByteArray &data) {
        QByteArray bytes(4, Qt::Uninitialized);
        qToBigEndian<quint32>(quint32(data.size()), bytes.data());
        const QByteArray body = type + data;
        QByteArray check(4, Qt::Uninitialized);
        qToBigEndian<quint32>(pngCheck(body), check.data());
        return bytes + body + check;
    };
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(quint32(side), header.data());
    qToBigEndian<quint32>(quint32(side), header.data() + 4);
    header[8] = 8; // bits a sample
    header[9] = 6; // red, green, blue and alpha
    const QByteArray rows(qsizetype(side) * (1 + side * 4), '\0');
    const QByteArray zlib = qCompress(rows, 1).mid(4); // less Qt's own length
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", zlib) + chunk("IEND", {});
}

QByteArray pngOf(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Writes `count` files of `bytes` into the folder, named <prefix><n>.png.
void writeMany(const QString &folder, int count, const QByteArray &bytes, const QString &prefix = QStringLiteral("Unused"))
{
    const int at = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(at, 0);
    for (int k = 0; k < count; ++k) {
        const int file = ::openat(at, (prefix + QStringLiteral("%1.png").arg(k)).toLatin1().constData(),
                                  O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(file, 0);
        ASSERT_EQ(::write(file, bytes.constData(), size_t(bytes.size())), bytes.size());
        ::close(file);
    }
    ::close(at);
}

// A saved document with one picture on its page, red, and a package that
// may hold many more no picture object names.
class PictureCostTest : public DocumentFileTest
{
protected:
    PictureCostTest()
    {
        QImage red(64, 48, QImage::Format_RGB32);
        red.fill(Qt::red);
        writeFile(folder.filePath(QStringLiteral("Red.png")), pngOf(red));
        document->elementCreation().addPictureDisplayItemWithPath(folder.filePath(QStringLiteral("Red.png")));
        EventLoopTurn::finish();
        EXPECT_TRUE(saveAs(*document, packagePath()));
        pictures = QDir(packagePath()).filePath(DocumentPicturesFolderName);
    }

    static qint64 workOf(const std::function<void()> &step)
    {
        const auto before = processorTimeSpent();
        step();
        return (processorTimeSpent() - before).count();
    }

    QString pictures;
};

// The page drawn at 300 dpi, which shows the picture.
QImage pageOf(CalendarDocument &open)
{
    QBuffer tiff;
    tiff.setData(PageExport::tiffRepresentation(*open.currentLayout()));
    return QImageReader(&tiff, "tiff").read();
}

bool holdsRed(const QImage &page)
{
    for (int y = 0; y < page.height(); y += 4)
        for (int x = 0; x < page.width(); x += 4)
            if (page.pixelColor(x, y) == QColor(Qt::red))
                return true;
    return false;
}

} // namespace

// Sixteen pictures no picture object names, each a few kilobytes that
// decode to 125 MB: opening reads none of them, nor does closing or
// saving, which lets them go; the picture the page shows is decoded when
// the page is drawn, and only then.
TEST_F(PictureCostTest, PicturesNothingShowsAreNeverDecodedAndThePageShowsItsOwnWhenDrawn)
{
    writeMany(pictures, 16, hugePng(5600));
    for (const bool reopened : {false, true}) {
        SCOPED_TRACE(reopened ? "opened again after the save" : "opened");
        DocumentOpenResult opened;
        const HeapPeak memory;
        const qint64 work = workOf([&] { opened = reopen(packagePath()); });
        ASSERT_TRUE(opened.document);
        CalendarDocument &open = *opened.document;
        // Before: 17 s and 2 GB, for pictures nobody sees.
        EXPECT_LT(work, 2000);
        EXPECT_LT(memory.growth(), size_t(100) << 20);
        EXPECT_EQ(open.pictures().decodedBytes(), 0);

        const QString shown = QStringLiteral("Red");
        EXPECT_EQ(open.nativeSizeForImageNamed(shown), QSizeF(64, 48)) << "told by the file's header";
        EXPECT_EQ(open.pictures().decodedBytes(), 0);
        EXPECT_TRUE(holdsRed(pageOf(open)));
        EXPECT_EQ(open.pictures().decodedBytes(), 64 * 48 * 4) << "the one picture the page shows";

        open.calendar()->setEndDate(CalendarDate(2008, 7, 31));
        EventLoopTurn::finish();
        const qint64 saving = workOf([&] { ASSERT_TRUE(DocumentSaving::saveDocument(open)); });
        EXPECT_LT(saving, 2000);
        EXPECT_EQ(open.pictures().decodedBytes(), 64 * 48 * 4);
        EXPECT_EQ(QDir(pictures).entryList(QDir::Files), QStringList{QStringLiteral("Red.png")});
    }
}

// A hundred thousand files in the picture folder, half of them small
// pictures and half empty: opening lists them by name, reading none,
// within a second or two of work and little memory, and closing leaves
// them; the next save lets the pictures go and keeps the rest, which holds
// no picture, and the save after it looks at none of them again.
// (In memory where the system offers a folder there: making and removing
// that many files on a busy disk would take the test minutes.)
TEST_F(PictureCostTest, AHundredThousandPicturesOpenAndGoInLittleWork)
{
    const QString memory = QStringLiteral("/dev/shm");
    QTemporaryDir fast(QFileInfo(memory).isWritable() ? memory + QStringLiteral("/orvane-XXXXXX")
                                                       : QDir::tempPath() + QStringLiteral("/orvane-XXXXXX"));
    const QString package = QDir(fast.path()).filePath(QStringLiteral("Many.orvane"));
    const QString folder = QDir(package).filePath(DocumentPicturesFolderName);
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const auto &[file, bytes] : filesIn(packagePath()))
        writeFile(QDir(package).filePath(file), bytes);
    QImage dot(1, 1, QImage::Format_RGB32);
    dot.fill(Qt::blue);
    writeMany(folder, 50000, pngOf(dot));
    writeMany(folder, 50000, {}, QStringLiteral("Empty"));
    const auto filesLeft = [&folder] { return QDir(folder).entryList(QDir::Files).size(); };

    std::optional<DocumentOpenResult> opened;
    const HeapPeak heap;
    const qint64 work = workOf([&] { opened = reopen(package); });
    ASSERT_TRUE(opened->document);
    CalendarDocument &open = *opened->document;
    // Before: 30 s, each read and then deleted.
    EXPECT_LT(work, 3000 * SanitizerAllowance::WorkFactor);
    EXPECT_LT(heap.growth(), (size_t(100) << 20) + SanitizerAllowance::Bytes);
    EXPECT_EQ(open.pictures().decodedBytes(), 0);
    EXPECT_EQ(open.pictures().names().size(), 100001);
    DocumentLifecycle::close(open);
    opened.reset();
    EXPECT_EQ(filesLeft(), 100001) << "nothing deleted";

    opened = reopen(package);
    ASSERT_TRUE(opened->document);
    CalendarDocument &again = *opened->document;
    for (const int end : {30, 29}) {
        SCOPED_TRACE(end);
        again.calendar()->setEndDate(CalendarDate(2008, 7, end));
        EventLoopTurn::finish();
        const qint64 saving = workOf([&] { ASSERT_TRUE(DocumentSaving::saveDocument(again)); });
        // A few system calls for each of the 100,000 files, once (before:
        // every format's reader tried on each empty file at every save, 9 s).
        EXPECT_LT(saving, (end == 30 ? 6000 : 300) * SanitizerAllowance::WorkFactor);
        EXPECT_EQ(filesLeft(), 50001) << "the pictures went, the files that hold none stayed";
        EXPECT_EQ(again.pictures().decodedBytes(), 0);
    }
}

// The decoded pictures a document keeps stay within their bound: the one
// drawn longest ago goes first, and one larger than the bound is not kept.
// Each keeps its largest decoding, which serves drawings that need no more;
// one decoded from a file since changed serves none.
TEST(DecodedPictures, KeepWithinTheirBoundLettingGoOfTheLeastRecentlyUsed)
{
    const FileStamp file{1, 2, 3, 4};
    const auto picture = [&file](int side) {
        return DecodedPictures::Decoded{QImage(side, side, QImage::Format_ARGB32), file, false};
    };
    const auto kept = [&file](DecodedPictures &decoded, const char *name, int side = 40) {
        return !decoded.find(QString::fromLatin1(name), file, QSize(side, side)).isNull();
    };
    DecodedPictures decoded(3 * 40 * 40 * 4);
    decoded.keep(QStringLiteral("a"), picture(40));
    decoded.keep(QStringLiteral("b"), picture(40));
    decoded.keep(QStringLiteral("c"), picture(40));
    EXPECT_TRUE(kept(decoded, "a"));
    decoded.keep(QStringLiteral("d"), picture(40));
    EXPECT_FALSE(kept(decoded, "b")) << "the least recently used";
    EXPECT_TRUE(kept(decoded, "a") && kept(decoded, "c") && kept(decoded, "d"));
    EXPECT_EQ(decoded.total(), 3 * 40 * 40 * 4);
    decoded.keep(QStringLiteral("e"), picture(70));
    EXPECT_FALSE(kept(decoded, "e", 1));
    EXPECT_EQ(decoded.total(), 3 * 40 * 40 * 4);

    EXPECT_TRUE(kept(decoded, "a", 20)) << "a smaller drawing served by the larger decoding";
    EXPECT_FALSE(kept(decoded, "a", 41)) << "a larger one decodes again";
    decoded.keep(QStringLiteral("a"), picture(20));
    EXPECT_TRUE(kept(decoded, "a")) << "the larger decoding stays";
    EXPECT_EQ(decoded.total(), 3 * 40 * 40 * 4);
    EXPECT_TRUE(decoded.find(QStringLiteral("a"), FileStamp{1, 2, 3, 5}, QSize(1, 1)).isNull())
        << "its file changed since";
    decoded.keep(QStringLiteral("f"), {QImage(20, 20, QImage::Format_ARGB32), file, true});
    EXPECT_TRUE(kept(decoded, "f", 400)) << "every pixel it has serves any drawing";
}
