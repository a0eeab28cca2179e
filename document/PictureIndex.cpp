#include "document/PictureIndex.h"

#include "document/DocumentConstants.h"
#include "document/DocumentLogging.h"
#include "document/PackageEntries.h"
#include "graphics/JpegPictureSources.h"
#include "model/ImagePasteboard.h"
#include "platform/files/BoundedFile.h"
#include "platform/files/PictureFile.h"
#include "platform/files/RunTemporaryFolder.h"
#include "platform/files/WholeWrite.h"
#include "platform/files/SafeFileName.h"
#include "platform/strings/StringFormat.h"
#include "platform/text/PageResolution.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>
#include <QTimer>

namespace {

// Pasted pixels, not a file, are kept losslessly.
const QByteArray PastedPictureFormat = QByteArrayLiteral("png");

// Dots per metre to points (72 per inch). Pictures without a resolution
// count as 72 dpi; Qt reads a file that records none with the resolution it
// gives every new picture, so that one counts as none too (else such a
// picture would be placed at three quarters of its pixel size). A file keeps
// whole dots per metre, which miss whole dots per inch (72 dpi is stored as
// 2835, 72.009): rounded back, a picture of one pixel per point, such as an
// element's, comes back at its size.
QSizeF sizeInPoints(const QImage &image)
{
    static const int unrecordedDotsPerMeter = QImage(1, 1, QImage::Format_ARGB32).dotsPerMeterX();
    const auto points = [](int pixels, int dotsPerMeter) {
        const int dotsPerInch = qRound(dotsPerMeter * 0.0254);
        const bool recorded = dotsPerInch > 0 && dotsPerMeter != unrecordedDotsPerMeter;
        return recorded ? pixels * double(PagePointsPerInch) / dotsPerInch : double(pixels);
    };
    return {points(image.width(), image.dotsPerMeterX()), points(image.height(), image.dotsPerMeterY())};
}

QString fileNameFor(const QString &name, const QString &sourcePath)
{
    const QString suffix = QFileInfo(sourcePath).suffix();
    return suffix.isEmpty() ? name : name + QLatin1Char('.') + suffix;
}

// A folder of the package's own: a link in its place (which may lead to
// the user's photos) is replaced, never written or deleted through.
QString madeFolder(const QString &path)
{
    if (PackageEntries::isOwnFolder(path))
        return path;
    PackageEntries::clearForWriting(path);
    if (QDir().mkpath(path) && PackageEntries::isOwnFolder(path))
        return path;
    qCWarning(documentLog, "PictureIndex: could not make the folder %s", qPrintable(path));
    return {};
}

// How a copy went: the source could not be read (it is skipped), or the
// copy could not be written (the system's reason).
struct Copying
{
    bool copied = false;
    QString writeFailure;
};

// Copies through a temporary file, so a failed copy never leaves half a picture.
Copying copyFile(const QString &source, const QString &destination)
{
    std::variant<std::unique_ptr<QFile>, QString> opened =
        BoundedFile::open(source, PictureIndex::MaximumPictureFileSize, BoundedFile::Links::Refused);
    if (!std::holds_alternative<std::unique_ptr<QFile>>(opened))
        return {};
    QFile &in = *std::get<std::unique_ptr<QFile>>(opened);
    PackageEntries::clearForWriting(destination);
    QSaveFile out(destination);
    if (!out.open(QIODevice::WriteOnly))
        return {false, out.errorString()};
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        // A file that grows while it is copied is no picture to keep.
        if (chunk.isEmpty() || out.pos() + chunk.size() > PictureIndex::MaximumPictureFileSize) {
            out.cancelWriting();
            return {};
        }
        if (!WholeWrite::write(out, chunk)) {
            const QString reason = out.errorString();
            out.cancelWriting();
            return {false, reason};
        }
    }
    QString reason;
    if (!WholeWrite::commit(out, &reason))
        return {false, reason};
    return {true, {}};
}

// A picture of the package lies in the package's own picture folder: a
// link put in that folder's place since the document was opened leads to
// files that are not the document's, which are neither read nor deleted.
bool isOwnFile(const PictureIndex::Entry &entry)
{
    return entry.notInPackage || PackageEntries::isOwnFolder(QFileInfo(entry.path).path());
}

} // namespace

PictureIndex::PictureIndex() = default;
PictureIndex::~PictureIndex() = default;

QString PictureIndex::picturesPathInPackage(const QString &packagePath) const
{
    const QString package = packagePath.isEmpty() ? m_packagePath : packagePath;
    if (package.isEmpty())
        return {};
    return madeFolder(QDir(package).filePath(DocumentPicturesFolderName));
}

QString PictureIndex::tempPicturePath() const
{
    const QString root = RunTemporaryFolder::tempPicturePath(CreateIfMissing::Yes);
    // The identity is checked when the settings are read; still one component.
    const QString guid = safeFileNameComponent(m_guid, QStringLiteral("Untitled"));
    return root.isEmpty() ? QString() : madeFolder(QDir(root).filePath(guid));
}

void PictureIndex::loadFromPackage()
{
    m_entries.clear();
    m_namesByPath.reset();
    const QString folder = m_packagePath.isEmpty() ? QString()
                                                   : QDir(m_packagePath).filePath(DocumentPicturesFolderName);
    if (folder.isEmpty() || !PackageEntries::isOwnFolder(folder))
        return;
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name);
    m_entries.reserve(qMax<qsizetype>(50, files.size() * 2));
    for (const QFileInfo &file : files) {
        const QString name = file.completeBaseName();
        // A second file of one name (Photo.png beside Photo.jpg) is not the picture of that name.
        if (name.isEmpty() || m_entries.contains(name))
            continue;
        if (std::optional<Entry> entry = imageDictAtPath(file.filePath(), true, name))
            m_entries.insert(name, *entry);
    }
}

std::optional<PictureIndex::Entry> PictureIndex::imageDictAtPath(const QString &path, bool inPackage,
                                                                   const QString &name)
{
    if (inPackage && !PackageEntries::isOwnFolder(QFileInfo(path).path()))
        return std::nullopt;
    // Paths here are a package's entries or files the user chose with their
    // links resolved: a link is refused.
    PictureFile picture(path, MaximumPictureFileSize, BoundedFile::Links::Refused);
    if (!picture.isOpen()) {
        qCInfo(documentLog, "PictureIndex::imageDictAtPath: %s: %s", qPrintable(path), qPrintable(picture.refusal()));
        return std::nullopt;
    }
    const QFileInfo file(path);
    QImageReader &reader = picture.reader();
    reader.setAutoTransform(true);
    // Asked before reading, as after it the reader has nothing left to tell
    // the format by; it names it by the file's suffix when that matches
    // (jpg), by its contents otherwise (jpeg).
    const QByteArray format = reader.format();
    const QImage image = reader.read();
    if (image.isNull()) {
        qCInfo(documentLog, "PictureIndex::imageDictAtPath: %s: %s", qPrintable(path), qPrintable(reader.errorString()));
        return std::nullopt;
    }
    // A photo's file can go into a PDF as it is, turned there as it was here.
    if (format == "jpeg" || format == "jpg")
        JpegPictureSources::remember(image, file.filePath(), reader.transformation());
    return Entry{image, sizeInPoints(image), name, file.filePath(), file.lastModified(), !inPackage};
}

const PictureIndex::Entry *PictureIndex::entry(const QString &name) const
{
    const auto found = m_entries.constFind(name);
    return found == m_entries.cend() ? nullptr : &*found;
}

QImage PictureIndex::imageNamed(const QString &name) const
{
    const Entry *found = entry(name);
    return found ? found->image : QImage();
}

QImage PictureIndex::imageNamed(const QString &name, bool *updated)
{
    if (updated)
        *updated = false;
    const auto found = m_entries.find(name);
    if (name.isEmpty() || found == m_entries.end())
        return {};
    const QFileInfo file(found->path);
    if (file.lastModified() == found->modificationDate)
        return found->image;
    std::optional<Entry> reread = imageDictAtPath(found->path, !found->notInPackage, name);
    if (!reread)
        return {};
    found->image = reread->image;
    found->size = reread->size;
    found->modificationDate = reread->modificationDate;
    if (updated)
        *updated = true;
    return found->image;
}

QSizeF PictureIndex::nativeSizeForImageNamed(const QString &name) const
{
    const Entry *found = entry(name);
    return found ? found->size : QSizeF(0, 0);
}

QString PictureIndex::imageExistsWithPath(const QString &path) const
{
    if (!m_namesByPath) {
        m_namesByPath.emplace();
        m_namesByPath->reserve(m_entries.size());
        for (const Entry &entry : m_entries)
            m_namesByPath->insert(entry.path, entry.name);
    }
    return m_namesByPath->value(path);
}

void PictureIndex::setEntries(const QHash<QString, Entry> &entries)
{
    m_entries = entries;
    m_namesByPath.reset();
}

void PictureIndex::insertEntry(const Entry &entry)
{
    m_entries.insert(entry.name, entry);
    if (m_namesByPath)
        m_namesByPath->insert(entry.path, entry.name);
}

QString PictureIndex::addImageFile(const QString &path)
{
    // Links are followed to what they lead to, which must be a regular file.
    const QString resolved = QFileInfo(path).canonicalFilePath();
    if (resolved.isEmpty() || !QFileInfo(resolved).isFile())
        return {};
    if (const QString known = imageExistsWithPath(resolved); !known.isEmpty())
        return known;
    if (resolved == m_transientPath && !m_transientName.isEmpty())
        return m_transientName;
    const QString name = uniqueName(safeFileNameComponent(QFileInfo(resolved).completeBaseName(), PastedImageDefaultName),
                                    QStringLiteral("%@-%i"), 1);
    std::optional<Entry> added;
    const QString folder = picturesPathInPackage();
    if (!folder.isEmpty()) {
        const QString copy = QDir(folder).filePath(fileNameFor(name, resolved));
        if (copyFile(resolved, copy).copied)
            added = imageDictAtPath(copy, true, name);
        if (!added)
            QFile::remove(copy);
    }
    if (!added)
        added = imageDictAtPath(resolved, false, name);
    if (!added)
        return {};
    insertEntry(*added);
    setTransientNewImageReference(resolved, name);
    return name;
}

QString PictureIndex::addImage(const QImage &image, const QString &wishedName)
{
    if (!wishedName.isEmpty() && wishedName == m_transientName)
        return wishedName;
    QByteArray png;
    QBuffer buffer(&png);
    if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return {};
    return addImageData(png, PastedPictureFormat, wishedName);
}

QString PictureIndex::addImageData(const QByteArray &data, const QByteArray &format, const QString &wishedName)
{
    if (!wishedName.isEmpty() && wishedName == m_transientName)
        return wishedName;
    // The bytes come from outside: only what holds a picture of its format,
    // by its contents, is written.
    const QString extension = extensionForPictureFormat(format);
    if (data.size() > MaximumPictureFileSize || extension.isEmpty() || pictureFormatOfData(data) != format)
        return {};
    const QString name = uniqueName(safeFileNameComponent(wishedName, PastedImageDefaultName), QStringLiteral("%@ %i"), 2);
    const QString packageFolder = picturesPathInPackage();
    const QString folder = packageFolder.isEmpty() ? tempPicturePath() : packageFolder;
    if (folder.isEmpty())
        return {};
    const QString path = QDir(folder).filePath(name + QLatin1Char('.') + extension);
    PackageEntries::clearForWriting(path);
    QSaveFile file(path);
    QString reason;
    if (!file.open(QIODevice::WriteOnly) || !WholeWrite::write(file, data) || !WholeWrite::commit(file, &reason)) {
        qCWarning(documentLog, "PictureIndex::addImageData: could not write %s: %s", qPrintable(path),
                  qPrintable(reason.isEmpty() ? file.errorString() : reason));
        return {};
    }
    std::optional<Entry> added = imageDictAtPath(path, !packageFolder.isEmpty(), name);
    if (!added) {
        QFile::remove(path);
        return {};
    }
    insertEntry(*added);
    setTransientNewImageReference(QString(), name);
    return name;
}

QByteArray PictureIndex::fileDataNamed(const QString &name) const
{
    const Entry *found = entry(name);
    if (!found || !isOwnFile(*found))
        return {};
    std::variant<QByteArray, QString> read =
        BoundedFile::read(found->path, MaximumPictureFileSize, BoundedFile::Links::Refused);
    return std::holds_alternative<QByteArray>(read) ? std::get<QByteArray>(std::move(read)) : QByteArray();
}

void PictureIndex::removeImageNamed(const QString &name)
{
    const auto found = m_entries.constFind(name);
    if (name.isEmpty() || found == m_entries.cend())
        return;
    if (!found->notInPackage && isOwnFile(*found))
        QFile::remove(found->path);
    m_entries.erase(found);
    m_namesByPath.reset();
}

QStringList PictureIndex::copyImagesToPackage(const QString &packagePath, QString *writeFailure)
{
    const QString folder = picturesPathInPackage(packagePath);
    if (folder.isEmpty())
        return {};
    m_namesByPath.reset();
    QStringList copied;
    for (Entry &entry : m_entries) {
        if (packagePath.isEmpty() && !entry.notInPackage)
            continue;
        const QString destination = QDir(folder).filePath(fileNameFor(entry.name, entry.path));
        if (destination == entry.path || !isOwnFile(entry))
            continue;
        const Copying copying = copyFile(entry.path, destination);
        if (!copying.writeFailure.isEmpty() && writeFailure && writeFailure->isEmpty())
            *writeFailure = QStringLiteral("%1: %2").arg(QFileInfo(destination).fileName(), copying.writeFailure);
        if (!copying.copied)
            continue;
        if (std::optional<Entry> copy = imageDictAtPath(destination, true, entry.name)) {
            entry = *copy;
            copied.append(entry.name);
        }
    }
    return copied;
}

void PictureIndex::rebaseFolder(const QString &from, const QString &to)
{
    const QString prefix = QDir(from).absolutePath() + QLatin1Char('/');
    m_namesByPath.reset();
    for (Entry &entry : m_entries) {
        if (entry.path.startsWith(prefix)) {
            entry.path = QDir(to).absolutePath() + QLatin1Char('/') + entry.path.mid(prefix.size());
            entry.modificationDate = QFileInfo(entry.path).lastModified();
            // A photo read from the package under its temporary name still
            // goes into PDFs as its file, now here.
            JpegPictureSources::moved(entry.image, entry.path);
        }
    }
}

void PictureIndex::setTransientNewImageReference(const QString &path, const QString &name)
{
    m_transientPath = path;
    m_transientName = name;
    QTimer::singleShot(0, &m_resetContext, [this] { resetTransientNewImageReference(); });
}

void PictureIndex::resetTransientNewImageReference()
{
    m_transientPath.clear();
    m_transientName.clear();
}

QString PictureIndex::uniqueName(const QString &base, const QString &numberFormat, int firstNumber) const
{
    QString name = base;
    for (int k = firstNumber; m_entries.contains(name); ++k)
        name = stringWithFormat(numberFormat, {base, k});
    return name;
}
