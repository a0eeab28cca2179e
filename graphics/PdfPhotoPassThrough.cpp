#include "graphics/PdfPhotoPassThrough.h"

#include "graphics/GraphicsLog.h"
#include "graphics/PdfObjects.h"
#include "platform/files/BoundedFile.h"

#include <QBuffer>
#include <QFile>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QSet>
#include <QtEndian>

#include <cstring>

namespace {

// A stand-in is one row of pixels that spell the mark, the run and the
// photo's number in their red, green and blue bytes; Qt's writer keeps them
// deflated in an image object of that size.
constexpr QByteArrayView StandInMark("OrvanePhotoPass:");
constexpr int StandInWidth = 8;
constexpr int StandInBytes = StandInWidth * 3;
// 16 bytes of mark and two numbers of 4 bytes fill the 24 colour bytes of 8 pixels exactly.
static_assert(StandInMark.size() + 2 * sizeof(quint32) == StandInBytes);

// A photo already ruled out of going in whole.
constexpr qsizetype NotWhole = -1;

PdfPhotoPassThrough *s_current = nullptr;
int s_unreadableForTests = 0;

QByteArray standInBytes(quint32 run, quint32 number)
{
    QByteArray bytes = StandInMark.toByteArray();
    bytes.resize(StandInBytes);
    qToBigEndian(run, bytes.data() + StandInMark.size());
    qToBigEndian(number, bytes.data() + StandInMark.size() + sizeof(quint32));
    return bytes;
}

QImage standInPicture(const QByteArray &bytes)
{
    QImage picture(StandInWidth, 1, QImage::Format_RGB32);
    // Pixel 0 takes bytes 0 to 2 and pixel 7 bytes 21 to 23, the order in which the bytes are
    // expected back from the PDF.
    for (int x = 0; x < StandInWidth; ++x)
        picture.setPixel(x, 0, qRgb(uchar(bytes.at(3 * x)), uchar(bytes.at(3 * x + 1)), uchar(bytes.at(3 * x + 2))));
    return picture;
}

// The pixels of an image object that may be a stand-in: one row of
// StandInWidth pixels, deflated; empty for any other object.
QByteArray standInPixels(QByteArrayView object)
{
    // The first opening and the last closing keyword are taken, because the deflated bytes between
    // them may happen to contain either.
    const qsizetype streamStart = object.indexOf("\nstream\n");
    const qsizetype streamEnd = object.lastIndexOf("\nendstream");
    if (streamStart < 0 || streamEnd < streamStart)
        return {};
    const QByteArrayView dictionary = object.first(streamStart);
    // The line break after each number matters: without it a width of 80 would pass for 8.
    if (!dictionary.contains("/Subtype /Image") || !dictionary.contains("/Width 8\n")
        || !dictionary.contains("/Height 1\n") || !dictionary.contains("/FlateDecode"))
        return {};
    const QByteArrayView deflated = object.sliced(streamStart + 8, streamEnd - streamStart - 8);
    // qUncompress wants the size it is to give back first.
    QByteArray sized(4, '\0');
    qToBigEndian(quint32(StandInBytes), sized.data());
    sized.append(deflated);
    return qUncompress(sized);
}

// Bytes of a photo's file copied into a PDF at a time.
constexpr qint64 PhotoCopyChunk = qint64(1) << 20;

// What tells a file from others and from itself changed: a key of its stamp.
QByteArray fileKey(const FileStamp &stamp)
{
    QByteArray key;
    // The colon keeps neighbouring numbers apart: 1 and 23 give "1:23:", 12 and 3 give "12:3:".
    for (const quint64 part : {stamp.device, stamp.inode, quint64(stamp.size), quint64(stamp.modifiedNanoseconds)})
        key += QByteArray::number(part) + ':';
    return key;
}

// The photo's file, read whole when it is still as it was.
std::optional<QByteArray> fileBytes(const PictureSource::PhotoFile &photo)
{
    std::variant<std::unique_ptr<QFile>, QString> opened = photo.file.open(photo.stamp.size);
    auto *file = std::get_if<std::unique_ptr<QFile>>(&opened);
    // The stamp is taken from the opened file, so the check holds for the very file that is read
    // next.
    if (!file || !(BoundedFile::stampOf(**file) == photo.stamp))
        return std::nullopt;
    return BoundedFile::readAtMost(**file, photo.stamp.size);
}

// The image object of the photo's frame: its file's bytes up to the end of
// image, copied from the file as the PDF is written. False when the file is
// no longer as it was when checked.
bool writeImageObject(QIODevice &out, int number, const PictureSource::PhotoFile &photo,
                      const JpegFrames::WholeFile &frame)
{
    std::variant<std::unique_ptr<QFile>, QString> opened = photo.file.open(photo.stamp.size);
    auto *file = std::get_if<std::unique_ptr<QFile>>(&opened);
    if (!file || !(BoundedFile::stampOf(**file) == photo.stamp))
        return false;
    QByteArray head = QByteArray::number(number) + " 0 obj\n<<\n/Type /XObject\n/Subtype /Image\n";
    head += "/Width " + QByteArray::number(frame.size.width()) + "\n/Height " + QByteArray::number(frame.size.height());
    head += "\n/BitsPerComponent 8\n/ColorSpace ";
    head += frame.components == 1 ? "/DeviceGray" : "/DeviceRGB";
    head += "\n/Filter /DCTDecode\n/Length " + QByteArray::number(frame.length) + "\n>>\nstream\n";
    if (out.write(head) != head.size())
        return false;
    // The dictionary has already promised frame.length bytes, so a file that ends early is a
    // failure. A frame of 2.5 MiB goes out in pieces of 1, 1 and 0.5 MiB.
    for (qint64 left = frame.length; left > 0;) {
        const QByteArray chunk = (*file)->read(std::min(left, PhotoCopyChunk));
        if (chunk.isEmpty() || out.write(chunk) != chunk.size())
            return false;
        left -= chunk.size();
    }
    const QByteArray tail("\nendstream\nendobj\n");
    return out.write(tail) == tail.size();
}

} // namespace

// Remembers the one it displaces, so these may be nested as long as they end in reverse order.
PdfPhotoPassThrough::Current::Current(PdfPhotoPassThrough &passThrough)
    : m_previous(std::exchange(s_current, &passThrough))
{
}

PdfPhotoPassThrough::Current::~Current()
{
    s_current = m_previous;
}

PdfPhotoPassThrough::UnreadableFormForTests::UnreadableFormForTests()
{
    ++s_unreadableForTests;
}

PdfPhotoPassThrough::UnreadableFormForTests::~UnreadableFormForTests()
{
    --s_unreadableForTests;
}

PdfPhotoPassThrough::PdfPhotoPassThrough()
    : m_run(QRandomGenerator::global()->generate())
{
}

PdfPhotoPassThrough *PdfPhotoPassThrough::current()
{
    return s_current;
}

std::optional<PdfPhotoPassThrough::StandIn> PdfPhotoPassThrough::standInFor(const PictureSource &photo)
{
    const std::optional<PictureSource::PhotoFile> file = photo.photoFile();
    if (!file)
        return std::nullopt;
    const QByteArray key = fileKey(file->stamp);
    const auto known = m_byFile.constFind(key);
    if (known != m_byFile.cend())
        return *known == NotWhole ? std::nullopt : std::optional(m_photos.at(*known).standIn);
    const std::optional<QByteArray> bytes = fileBytes(*file);
    const std::optional<JpegFrames::WholeFile> frame = bytes ? JpegFrames::wholeFileOf(*bytes) : std::nullopt;
    const bool quarterTurned = file->orientation & QImageIOHandler::TransformationRotate90;
    // The frame must show exactly the picture's pixels once turned: a frame of 4000 by 3000 with a
    // quarter turn has to match a picture of 3000 by 4000. The Rotate90 bit is set in all four
    // orientations that swap the sides.
    if (!frame || (quarterTurned ? frame->size.transposed() : frame->size) != photo.pixelSize()) {
        m_byFile.insert(key, NotWhole);
        return std::nullopt;
    }
    // The transform first stretches the 8 by 1 pixels to the frame, then turns the frame into the
    // picture: for 4000 by 3000 the scale is 500 across and 3000 down.
    const StandIn standIn{standInPicture(standInBytes(m_run, quint32(m_photos.size()))),
                          QTransform::fromScale(qreal(frame->size.width()) / StandInWidth, frame->size.height())
                              * JpegFrames::frameToPicture(frame->size, file->orientation)};
    m_byFile.insert(key, m_photos.size());
    m_photos.append({standIn, *file, *frame});
    return standIn;
}

const PdfPhotoPassThrough::Photo *PdfPhotoPassThrough::photoNamedBy(const QByteArray &pixels) const
{
    // The size is tested first, as the reads at bytes 16 and 20 depend on it.
    if (pixels.size() != StandInBytes || !pixels.startsWith(StandInMark)
        || qFromBigEndian<quint32>(pixels.constData() + StandInMark.size()) != m_run)
        return nullptr;
    const quint32 number = qFromBigEndian<quint32>(pixels.constData() + StandInMark.size() + sizeof(quint32));
    return number < quint32(m_photos.size()) ? &m_photos.at(number) : nullptr;
}

// An empty result means failure; with no photos noted the PDF comes back as it was.
QByteArray PdfPhotoPassThrough::substituted(const QByteArray &pdf) const
{
    if (m_photos.isEmpty())
        return pdf;
    QByteArray written;
    QBuffer out(&written);
    out.open(QIODevice::WriteOnly);
    return writeSubstituted(pdf, out) ? written : QByteArray();
}

// On false, part of the PDF may already be in `out`, and the caller has to discard it.
bool PdfPhotoPassThrough::writeSubstituted(const QByteArray &pdf, QIODevice &out) const
{
    std::optional<PdfObjects> objects = s_unreadableForTests > 0 ? std::nullopt : PdfObjects::read(pdf);
    if (!objects) {
        qCWarning(graphicsLog, "PdfPhotoPassThrough::substituted: the PDF is not of the form Qt's writer is known to write");
        return false;
    }
    QSet<const Photo *> found;
    for (const int number : objects->numbers()) {
        const QByteArray pixels = standInPixels(objects->object(number));
        // An ordinary picture of 8 by 1 pixels lacks the mark and stays as it is.
        if (pixels.isEmpty() || !pixels.startsWith(StandInMark))
            continue;
        const Photo *photo = photoNamedBy(pixels);
        if (!photo) {
            qCWarning(graphicsLog, "PdfPhotoPassThrough::substituted: object %d stands in for no photo of this run",
                      number);
            return false;
        }
        // This runs only inside writeTo below, so the pointer into m_photos still holds then.
        objects->replace(number, [number, photo](QIODevice &into) {
            if (writeImageObject(into, number, photo->file, photo->frame))
                return true;
            qCWarning(graphicsLog, "PdfPhotoPassThrough::substituted: a photo's file changed since it was drawn");
            return false;
        });
        found.insert(photo);
    }
    if (found.size() != m_photos.size()) {
        qCWarning(graphicsLog, "PdfPhotoPassThrough::substituted: %lld of %lld stand-ins found", qlonglong(found.size()),
                  qlonglong(m_photos.size()));
        return false;
    }
    return objects->writeTo(out);
}

bool PdfPhotoPassThrough::substituteFile(const QString &path) const
{
    if (m_photos.isEmpty())
        return true;
    QFile written(path);
    if (!written.open(QIODevice::ReadOnly))
        return false;
    const QByteArray pdf = written.readAll();
    written.close();
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && writeSubstituted(pdf, file) && file.commit();
}
