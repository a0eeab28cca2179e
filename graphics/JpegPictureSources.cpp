#include "graphics/JpegPictureSources.h"

#include "platform/files/BoundedFile.h"
#include "platform/files/FileReference.h"

#include <QFile>
#include <QHash>
#include <QImage>
#include <QMutex>

namespace {

struct Source
{
    FileReference file;
    FileStamp stamp;
};

// Pictures read over a run: a small record each, whose key no later picture
// takes again.
struct Sources
{
    QMutex mutex;
    QHash<qint64, Source> byPicture;
};

Sources &sources()
{
    static Sources shared;
    return shared;
}

std::optional<Source> sourceOf(const QImage &picture)
{
    Sources &all = sources();
    const QMutexLocker lock(&all.mutex);
    const auto found = all.byPicture.constFind(picture.cacheKey());
    if (found == all.byPicture.cend())
        return std::nullopt;
    return *found;
}

// JPEG markers: start of image, the frames a PDF reader decodes (baseline,
// extended sequential and progressive, Huffman coded) and start of scan.
constexpr uchar MarkerStart = 0xff;
constexpr uchar StartOfImage = 0xd8;
constexpr uchar StartOfScan = 0xda;
constexpr uchar BaselineFrame = 0xc0;
constexpr uchar ExtendedFrame = 0xc1;
constexpr uchar ProgressiveFrame = 0xc2;
constexpr uchar FirstOtherFrame = 0xc3;
constexpr uchar LastOtherFrame = 0xcf;
// Not frames, though numbered among them: Huffman and arithmetic tables.
constexpr uchar HuffmanTables = 0xc4;
constexpr uchar ArithmeticConditioning = 0xcc;

int bigEndian16(const QByteArray &bytes, qsizetype at)
{
    return (uchar(bytes.at(at)) << 8) | uchar(bytes.at(at + 1));
}

} // namespace

void JpegPictureSources::remember(const QImage &picture, const FileReference &file, const FileStamp &stamp)
{
    if (picture.isNull() || file.isNull())
        return;
    Sources &all = sources();
    const QMutexLocker lock(&all.mutex);
    all.byPicture.insert(picture.cacheKey(), {file, stamp});
}

bool JpegPictureSources::isFromJpegFile(const QImage &picture)
{
    return !picture.isNull() && sourceOf(picture).has_value();
}

std::optional<JpegPictureSources::JpegFile> JpegPictureSources::fileOf(const QImage &picture)
{
    const std::optional<Source> source = picture.isNull() ? std::nullopt : sourceOf(picture);
    if (!source)
        return std::nullopt;
    std::variant<std::unique_ptr<QFile>, QString> opened = source->file.open(source->stamp.size);
    if (!std::holds_alternative<std::unique_ptr<QFile>>(opened))
        return std::nullopt;
    // Still the file read, as it was read.
    QFile &file = *std::get<std::unique_ptr<QFile>>(opened);
    if (!(BoundedFile::stampOf(file) == source->stamp))
        return std::nullopt;
    std::optional<JpegFile> jpeg = frameOf(BoundedFile::readAtMost(file, source->stamp.size));
    if (!jpeg || jpeg->size != picture.size())
        return std::nullopt;
    return jpeg;
}

std::optional<JpegPictureSources::JpegFile> JpegPictureSources::frameOf(QByteArray bytes)
{
    if (bytes.size() < 4 || uchar(bytes.at(0)) != MarkerStart || uchar(bytes.at(1)) != StartOfImage)
        return std::nullopt;
    // Segments, each a marker and a length that counts itself, up to the frame.
    qsizetype at = 2;
    while (at + 4 <= bytes.size()) {
        if (uchar(bytes.at(at)) != MarkerStart)
            return std::nullopt;
        const uchar marker = uchar(bytes.at(at + 1));
        if (marker == MarkerStart) {
            ++at; // fill byte
            continue;
        }
        const int length = bigEndian16(bytes, at + 2);
        if (length < 2 || at + 2 + length > bytes.size() || marker == StartOfScan)
            return std::nullopt;
        if (marker == BaselineFrame || marker == ExtendedFrame || marker == ProgressiveFrame) {
            // Precision, height, width, components.
            if (length < 8)
                return std::nullopt;
            const int precision = uchar(bytes.at(at + 4));
            const QSize size(bigEndian16(bytes, at + 7), bigEndian16(bytes, at + 5));
            const int components = uchar(bytes.at(at + 9));
            if (precision != 8 || size.isEmpty() || (components != 1 && components != 3))
                return std::nullopt;
            return JpegFile{std::move(bytes), size, components};
        }
        if (marker >= FirstOtherFrame && marker <= LastOtherFrame && marker != HuffmanTables
            && marker != ArithmeticConditioning)
            return std::nullopt; // lossless, hierarchical or arithmetic coded
        at += 2 + length;
    }
    return std::nullopt;
}
