#include "graphics/PdfPhotoPassThrough.h"

#include "graphics/GraphicsLog.h"
#include "graphics/PdfObjects.h"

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
    for (int x = 0; x < StandInWidth; ++x)
        picture.setPixel(x, 0, qRgb(uchar(bytes.at(3 * x)), uchar(bytes.at(3 * x + 1)), uchar(bytes.at(3 * x + 2))));
    return picture;
}

// The pixels of an image object that may be a stand-in: one row of
// StandInWidth pixels, deflated; empty for any other object.
QByteArray standInPixels(QByteArrayView object)
{
    const qsizetype streamStart = object.indexOf("\nstream\n");
    const qsizetype streamEnd = object.lastIndexOf("\nendstream");
    if (streamStart < 0 || streamEnd < streamStart)
        return {};
    const QByteArrayView dictionary = object.first(streamStart);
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

QByteArray imageObject(int number, const JpegPictureSources::JpegFile &file)
{
    QByteArray object = QByteArray::number(number) + " 0 obj\n<<\n/Type /XObject\n/Subtype /Image\n";
    object += "/Width " + QByteArray::number(file.size.width()) + "\n/Height " + QByteArray::number(file.size.height());
    object += "\n/BitsPerComponent 8\n/ColorSpace ";
    object += file.components == 1 ? "/DeviceGray" : "/DeviceRGB";
    object += "\n/Filter /DCTDecode\n/Length " + QByteArray::number(file.bytes.size()) + "\n>>\nstream\n";
    object += file.bytes;
    object += "\nendstream\nendobj\n";
    return object;
}

} // namespace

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

std::optional<PdfPhotoPassThrough::StandIn> PdfPhotoPassThrough::standInFor(const QImage &photo)
{
    if (photo.isNull())
        return std::nullopt;
    const auto known = m_byPhoto.constFind(photo.cacheKey());
    if (known != m_byPhoto.cend())
        return *known == NotWhole ? std::nullopt : std::optional(m_photos.at(*known).standIn);
    std::optional<JpegPictureSources::PhotoFile> file = JpegPictureSources::fileOf(photo);
    if (!file) {
        m_byPhoto.insert(photo.cacheKey(), NotWhole);
        return std::nullopt;
    }
    const QSize frame = file->jpeg.size;
    const StandIn standIn{standInPicture(standInBytes(m_run, quint32(m_photos.size()))),
                          QTransform::fromScale(qreal(frame.width()) / StandInWidth, frame.height())
                              * file->frameToPicture()};
    m_byPhoto.insert(photo.cacheKey(), m_photos.size());
    m_photos.append({standIn, std::move(file->jpeg)});
    return standIn;
}

const PdfPhotoPassThrough::Photo *PdfPhotoPassThrough::photoNamedBy(const QByteArray &pixels) const
{
    if (pixels.size() != StandInBytes || !pixels.startsWith(StandInMark)
        || qFromBigEndian<quint32>(pixels.constData() + StandInMark.size()) != m_run)
        return nullptr;
    const quint32 number = qFromBigEndian<quint32>(pixels.constData() + StandInMark.size() + sizeof(quint32));
    return number < quint32(m_photos.size()) ? &m_photos.at(number) : nullptr;
}

QByteArray PdfPhotoPassThrough::substituted(const QByteArray &pdf) const
{
    if (m_photos.isEmpty())
        return pdf;
    std::optional<PdfObjects> objects = s_unreadableForTests > 0 ? std::nullopt : PdfObjects::read(pdf);
    if (!objects) {
        qCWarning(graphicsLog, "PdfPhotoPassThrough::substituted: the PDF is not of the form Qt's writer is known to write");
        return {};
    }
    QSet<const Photo *> found;
    for (const int number : objects->numbers()) {
        const QByteArray pixels = standInPixels(objects->object(number));
        if (pixels.isEmpty() || !pixels.startsWith(StandInMark))
            continue;
        const Photo *photo = photoNamedBy(pixels);
        if (!photo) {
            qCWarning(graphicsLog, "PdfPhotoPassThrough::substituted: object %d stands in for no photo of this run",
                      number);
            return {};
        }
        objects->replace(number, imageObject(number, photo->file));
        found.insert(photo);
    }
    if (found.size() != m_photos.size()) {
        qCWarning(graphicsLog, "PdfPhotoPassThrough::substituted: %lld of %lld stand-ins found", qlonglong(found.size()),
                  qlonglong(m_photos.size()));
        return {};
    }
    return objects->written();
}

bool PdfPhotoPassThrough::substituteFile(const QString &path) const
{
    if (m_photos.isEmpty())
        return true;
    QFile written(path);
    if (!written.open(QIODevice::ReadOnly))
        return false;
    const QByteArray pdf = substituted(written.readAll());
    written.close();
    QSaveFile file(path);
    return !pdf.isEmpty() && file.open(QIODevice::WriteOnly) && file.write(pdf) == pdf.size() && file.commit();
}
