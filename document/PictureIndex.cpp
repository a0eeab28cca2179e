#include "document/PictureIndex.h"

#include "document/DocumentConstants.h"
#include "document/DocumentLogging.h"
#include "model/ImagePasteboard.h"
#include "platform/files/BoundedFile.h"
#include "platform/files/FileReference.h"
#include "platform/files/FolderHandle.h"
#include "platform/files/FolderSaveFile.h"
#include "platform/files/PictureFile.h"
#include "platform/files/PictureHeader.h"
#include "platform/files/RunTemporaryFolder.h"
#include "platform/files/SafeFileName.h"
#include "platform/files/WholeWrite.h"
#include "platform/strings/StringFormat.h"
#include "platform/text/PageResolution.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QTimer>

#include <algorithm>

namespace {

// Pasted pixels, not a file, are kept losslessly.
const QByteArray PastedPictureFormat = QByteArrayLiteral("png");

// What the formats' readers look at to tell a file of theirs.
constexpr qint64 PictureStartBytes = 4096;

// Dots per metre to points (72 per inch). Pictures without a resolution
// count as 72 dpi; Qt reads a file that records none with the resolution it
// gives every new picture, so that one counts as none too (else such a
// picture would be placed at three quarters of its pixel size). A file keeps
// whole dots per metre, which miss whole dots per inch (72 dpi is stored as
// 2835, 72.009): rounded back, a picture of one pixel per point, such as an
// element's, comes back at its size.
QSizeF sizeInPoints(const QSize &pixels, int dotsPerMeterX, int dotsPerMeterY)
{
    static const int unrecordedDotsPerMeter = QImage(1, 1, QImage::Format_ARGB32).dotsPerMeterX();
    const auto points = [](int count, int dotsPerMeter) {
        const int dotsPerInch = qRound(dotsPerMeter * 0.0254);
        const bool recorded = dotsPerInch > 0 && dotsPerMeter != unrecordedDotsPerMeter;
        return recorded ? count * double(PagePointsPerInch) / dotsPerInch : double(count);
    };
    return {points(pixels.width(), dotsPerMeterX), points(pixels.height(), dotsPerMeterY)};
}

QString fileNameFor(const QString &name, const QString &sourceFile)
{
    const QString suffix = QFileInfo(sourceFile).suffix();
    return suffix.isEmpty() ? name : name + QLatin1Char('.') + suffix;
}

// How a copy went: the source could not be read (it is skipped), or the
// copy could not be written (the system's reason).
struct Copying
{
    bool copied = false;
    QString writeFailure;
};

// Copies through a file of its own in the folder, so a failed copy never
// leaves half a picture.
Copying copyPicture(const FileReference &source, const FolderHandle &folder, const QString &name)
{
    std::variant<std::unique_ptr<QFile>, QString> opened = source.open(PictureIndex::MaximumPictureFileSize);
    if (!std::holds_alternative<std::unique_ptr<QFile>>(opened))
        return {};
    QFile &in = *std::get<std::unique_ptr<QFile>>(opened);
    FolderSaveFile out(folder, name);
    QString reason;
    if (!out.open(&reason))
        return {false, reason};
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        // A file that grows while it is copied is no picture to keep.
        if (chunk.isEmpty() || out.file().pos() + chunk.size() > PictureIndex::MaximumPictureFileSize)
            return {};
        if (!WholeWrite::write(out.file(), chunk))
            return {false, out.file().errorString()};
    }
    if (!out.commit(&reason))
        return {false, reason};
    return {true, {}};
}

// Why a picture object shows nothing when its name is none of the index's.
const QString NoSuchPicture = QStringLiteral("the document holds no picture of that name");

// A picture's file starts with no dot: names with one are the program's
// own files being written, or no picture of the document.
bool isPictureFileName(const QString &file)
{
    return !file.startsWith(QLatin1Char('.')) && !QFileInfo(file).completeBaseName().isEmpty();
}

} // namespace

PictureIndex::PictureIndex()
    : m_decoding(std::make_shared<PictureDecoding>())
{
}

PictureIndex::~PictureIndex() = default;

void PictureIndex::setPackageFolder(std::shared_ptr<const FolderHandle> package)
{
    m_package = std::move(package);
    m_pictures.reset();
}

std::shared_ptr<const FolderHandle> PictureIndex::picturesFolder() const
{
    if (!m_package)
        return {};
    if (m_pictures && m_package->leadsTo(DocumentPicturesFolderName, *m_pictures))
        return m_pictures;
    FolderHandle::Opened opened = m_package->folder(DocumentPicturesFolderName);
    auto *found = std::get_if<std::shared_ptr<const FolderHandle>>(&opened);
    const QString *refusal = std::get_if<QString>(&opened);
    m_picturesRefusal = refusal ? *refusal : QString();
    m_pictures = found ? std::move(*found) : nullptr;
    return m_pictures;
}

std::shared_ptr<const FolderHandle> PictureIndex::madePicturesFolder()
{
    if (!m_package || picturesFolder())
        return m_pictures;
    FolderHandle::Opened made = m_package->madeFolder(DocumentPicturesFolderName);
    if (const QString *refusal = std::get_if<QString>(&made)) {
        qCWarning(documentLog, "PictureIndex: could not make the picture folder: %s", qPrintable(*refusal));
        return {};
    }
    m_pictures = std::get<std::shared_ptr<const FolderHandle>>(std::move(made));
    return m_pictures;
}

QString PictureIndex::tempPicturePath() const
{
    const QString root = RunTemporaryFolder::tempPicturePath(CreateIfMissing::Yes);
    if (root.isEmpty())
        return {};
    // The identity is checked when the settings are read; still one component.
    const QString guid = safeFileNameComponent(m_guid, QStringLiteral("Untitled"));
    FolderHandle::Opened folder = FolderHandle::open(root);
    if (auto *held = std::get_if<std::shared_ptr<const FolderHandle>>(&folder);
        held && std::holds_alternative<std::shared_ptr<const FolderHandle>>((*held)->madeFolder(guid)))
        return QDir(root).filePath(guid);
    qCWarning(documentLog, "PictureIndex: could not make the folder %s in %s", qPrintable(guid), qPrintable(root));
    return {};
}

void PictureIndex::loadFromPackage()
{
    m_entries.clear();
    m_namesByPath.reset();
    m_identities.clear();
    m_shownStamps.clear();
    m_decoding->clear();
    m_unclaimed.clear();
    m_pictures.reset();
    const std::shared_ptr<const FolderHandle> folder = picturesFolder();
    if (!folder)
        return;
    std::vector<FolderHandle::Entry> files = folder->entries(MaximumPackagePictures);
    // In order, so that of two files of one name (Photo.png beside
    // Photo.jpg) the same one is the picture whatever order the file system
    // keeps them in.
    std::sort(files.begin(), files.end(), [](const FolderHandle::Entry &a, const FolderHandle::Entry &b) {
        return a.name < b.name;
    });
    m_entries.reserve(qsizetype(files.size()));
    for (const FolderHandle::Entry &file : files) {
        // Links (which may lead anywhere), folders, pipes and devices are no pictures.
        if (file.kind != FolderHandle::Kind::File || !isPictureFileName(file.name))
            continue;
        const QString name = QFileInfo(file.name).completeBaseName();
        if (!m_entries.contains(name))
            m_entries.insert(name, Entry{name, file.name, false});
    }
}

const PictureIndex::Entry *PictureIndex::entry(const QString &name) const
{
    const auto found = m_entries.constFind(name);
    return found == m_entries.cend() ? nullptr : &*found;
}

FileReference PictureIndex::referenceOf(const Entry &entry) const
{
    return entry.notInPackage ? FileReference::atPath(entry.file) : referenceIn(picturesFolder(), entry);
}

FileReference PictureIndex::referenceIn(const std::shared_ptr<const FolderHandle> &pictures, const Entry &entry)
{
    return entry.notInPackage ? FileReference::atPath(entry.file) : FileReference::inFolder(pictures, entry.file);
}

PictureIndex::Looked PictureIndex::identity(const Entry &entry)
{
    // The folder looked up once: each lookup may meet it swapped for a link.
    const std::shared_ptr<const FolderHandle> pictures = entry.notInPackage ? nullptr : picturesFolder();
    if (!entry.notInPackage && !pictures)
        return QStringLiteral("the document's pictures cannot be read: %1").arg(m_picturesRefusal);
    const FileReference reference = referenceIn(pictures, entry);
    const std::optional<FileStamp> stamp = reference.stamp();
    const auto known = m_identities.constFind(entry.name);
    if (stamp && known != m_identities.cend() && known->picture->stamp() == *stamp)
        return &*known;
    PictureFile picture(reference, MaximumPictureFileSize);
    if (!picture.isOpen())
        return QStringLiteral("its file \u201c%1\u201d cannot be read: %2").arg(entry.file, picture.refusal());
    const FileStamp opened = BoundedFile::stampOf(picture.file());
    picture.reader().setAutoTransform(true);
    if (const std::optional<PictureHeader> header = PictureHeader::read(picture.file(), picture.reader())) {
        const QSizeF size = sizeInPoints(header->pixelSize, header->dotsPerMeterX, header->dotsPerMeterY);
        return &remember(entry, size,
                         {{entry.name, reference, opened, header->format, {}}, header->pixelSize, header->orientation});
    }
    return identityByDecoding(entry, reference, opened);
}

PictureIndex::Looked PictureIndex::identityByDecoding(const Entry &entry, const FileReference &reference,
                                                      const FileStamp &stamp)
{
    PictureFile picture(reference, MaximumPictureFileSize);
    // Asked before reading, as after it the reader has nothing left to tell
    // the format by; it names it by the file's suffix when that matches
    // (jpg), by its contents otherwise (jpeg).
    const QByteArray format = picture.isOpen() ? picture.reader().format() : QByteArray();
    if (format.isEmpty())
        return QStringLiteral("its file \u201c%1\u201d holds no picture").arg(entry.file);
    const PictureDecoding::Request request{entry.name, reference, stamp, format, {}};
    const QImage image = m_decoding->pixelsFor(request);
    if (image.isNull())
        return m_decoding->failureOf(entry.name, stamp);
    const QSizeF size = sizeInPoints(image.size(), image.dotsPerMeterX(), image.dotsPerMeterY());
    return &remember(entry, size, {request, image.size(), QImageIOHandler::TransformationNone});
}

const PictureIndex::Identity &PictureIndex::remember(const Entry &entry, const QSizeF &size, DocumentPicture::File file)
{
    return *m_identities.insert(entry.name, {size, std::make_shared<DocumentPicture>(std::move(file), m_decoding)});
}

PictureIndex::Looked PictureIndex::looked(const QString &name)
{
    const auto found = m_entries.constFind(name);
    if (found == m_entries.cend())
        return NoSuchPicture;
    m_unclaimed.remove(name);
    return identity(*found);
}

std::shared_ptr<const DocumentPicture> PictureIndex::pictureNamed(const QString &name)
{
    const Looked found = looked(name);
    const Identity *const *known = std::get_if<const Identity *>(&found);
    return known ? (*known)->picture : nullptr;
}

std::shared_ptr<const DocumentPicture> PictureIndex::pictureToDraw(const QString &name, bool *updated)
{
    if (updated)
        *updated = false;
    if (name.isEmpty())
        return {};
    const Looked found = looked(name);
    if (const QString *why = std::get_if<QString>(&found)) {
        m_decoding->noteUndrawn(name, *why);
        return {};
    }
    const std::shared_ptr<const DocumentPicture> &picture = std::get<const Identity *>(found)->picture;
    const auto shown = m_shownStamps.constFind(name);
    if (updated)
        *updated = shown != m_shownStamps.cend() && !(*shown == picture->stamp());
    m_shownStamps.insert(name, picture->stamp());
    return picture;
}

QImage PictureIndex::imageNamed(const QString &name, bool *updated)
{
    const std::shared_ptr<const DocumentPicture> picture = pictureToDraw(name, updated);
    return picture ? picture->pixelsFor(QSize()) : QImage();
}

QString PictureIndex::pictureProblem(const QString &name)
{
    if (name.isEmpty())
        return {};
    const Looked found = looked(name);
    if (const QString *why = std::get_if<QString>(&found))
        return *why;
    return m_decoding->failureOf(name, std::get<const Identity *>(found)->picture->stamp());
}

void PictureIndex::setPictureArrivalHandler(std::function<void(const QString &name)> handler)
{
    m_decoding->setArrivalHandler(std::move(handler));
}

QSizeF PictureIndex::nativeSizeForImageNamed(const QString &name)
{
    const Looked found = looked(name);
    const Identity *const *known = std::get_if<const Identity *>(&found);
    return known ? (*known)->size : QSizeF(0, 0);
}

QSet<QString> PictureIndex::picturesAmong(const QSet<QString> &names) const
{
    // The folder is found once for them all: a folder of thousands is
    // looked through in a few system calls a file.
    const std::shared_ptr<const FolderHandle> folder = picturesFolder();
    QSet<QString> pictures;
    for (const QString &name : names) {
        const Entry *found = entry(name);
        if (!found)
            continue;
        std::variant<std::unique_ptr<QFile>, QString> opened = referenceIn(folder, *found).open(MaximumPictureFileSize);
        const auto *file = std::get_if<std::unique_ptr<QFile>>(&opened);
        if (!file)
            continue;
        // Its start, asked of the format the file's name gives, as the files
        // kept here are named: looking through the file for each format the
        // system reads would take a tenth of a millisecond a file, seconds
        // for a folder of files that are none.
        QBuffer start;
        start.setData((*file)->read(PictureStartBytes));
        start.open(QIODevice::ReadOnly);
        QImageReader reader(&start, QFileInfo(found->file).suffix().toLower().toLatin1());
        reader.setAutoDetectImageFormat(false);
        if (reader.canRead())
            pictures.insert(name);
    }
    return pictures;
}

QString PictureIndex::imageExistsWithPath(const QString &path) const
{
    if (!m_namesByPath) {
        m_namesByPath.emplace();
        m_namesByPath->reserve(m_entries.size());
        for (const Entry &entry : m_entries)
            if (entry.notInPackage)
                m_namesByPath->insert(entry.file, entry.name);
    }
    return m_namesByPath->value(path);
}

void PictureIndex::insertEntry(const Entry &entry)
{
    m_entries.insert(entry.name, entry);
    if (m_namesByPath && entry.notInPackage)
        m_namesByPath->insert(entry.file, entry.name);
}

void PictureIndex::forget(const QString &name)
{
    m_identities.remove(name);
    m_decoding->forget(name);
}

std::optional<PictureIndex::Entry> PictureIndex::readableEntry(const Entry &entry, QString *refusal)
{
    // A picture the user adds is shown at once: its pixels are decoded now,
    // at the least size (which reads all its data), and one whose pixels do
    // not read is not taken, whatever its header tells.
    const Looked looked = identity(entry);
    QString why;
    if (const QString *unreadable = std::get_if<QString>(&looked)) {
        why = *unreadable;
    } else {
        const DocumentPicture &picture = *std::get<const Identity *>(looked)->picture;
        if (picture.pixelsFor(QSize(1, 1)).isNull())
            why = m_decoding->failureOf(entry.name, picture.stamp());
    }
    if (why.isEmpty())
        return entry;
    if (refusal && refusal->isEmpty())
        *refusal = why;
    forget(entry.name);
    return std::nullopt;
}

QString PictureIndex::addImageFile(const QString &path, QString *refusal)
{
    // Links are followed to what they lead to, which must be a regular file.
    const QString resolved = QFileInfo(path).canonicalFilePath();
    if (resolved.isEmpty() || !QFileInfo(resolved).isFile()) {
        if (refusal)
            *refusal = QStringLiteral("it is not a file");
        return {};
    }
    if (const QString known = imageExistsWithPath(resolved); !known.isEmpty())
        return known;
    if (resolved == m_transientPath && !m_transientName.isEmpty())
        return m_transientName;
    const QString name = uniqueName(safeFileNameComponent(QFileInfo(resolved).completeBaseName(), PastedImageDefaultName),
                                    QStringLiteral("%@-%i"), 1);
    std::optional<Entry> added;
    if (const std::shared_ptr<const FolderHandle> folder = madePicturesFolder()) {
        const QString copy = fileNameFor(name, resolved);
        if (copyPicture(FileReference::atPath(resolved), *folder, copy).copied)
            added = readableEntry({name, copy, false}, refusal);
        if (!added)
            folder->remove(copy);
    }
    if (!added)
        added = readableEntry({name, resolved, true}, refusal);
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
    const QString fileName = name + QLatin1Char('.') + extension;
    // An untitled document (or one whose package cannot take it now) keeps
    // it in its own temporary folder.
    std::shared_ptr<const FolderHandle> folder = madePicturesFolder();
    Entry entry{name, fileName, false};
    if (!folder) {
        const QString temporary = tempPicturePath();
        FolderHandle::Opened opened = temporary.isEmpty() ? FolderHandle::Opened(QString()) : FolderHandle::open(temporary);
        if (auto *held = std::get_if<std::shared_ptr<const FolderHandle>>(&opened))
            folder = std::move(*held);
        entry = {name, QDir(temporary).filePath(fileName), true};
    }
    if (!folder)
        return {};
    FolderSaveFile file(*folder, fileName);
    QString reason;
    if (!file.open(&reason) || !WholeWrite::write(file.file(), data) || !file.commit(&reason)) {
        qCWarning(documentLog, "PictureIndex::addImageData: could not write %s: %s", qPrintable(fileName),
                  qPrintable(reason.isEmpty() ? file.file().errorString() : reason));
        return {};
    }
    const std::optional<Entry> added = readableEntry(entry, nullptr);
    if (!added) {
        folder->remove(fileName);
        return {};
    }
    insertEntry(*added);
    setTransientNewImageReference(QString(), name);
    return name;
}

QByteArray PictureIndex::fileDataNamed(const QString &name) const
{
    const Entry *found = entry(name);
    if (!found)
        return {};
    std::variant<std::unique_ptr<QFile>, QString> opened = referenceOf(*found).open(MaximumPictureFileSize);
    if (!std::holds_alternative<std::unique_ptr<QFile>>(opened))
        return {};
    QFile &file = *std::get<std::unique_ptr<QFile>>(opened);
    const QByteArray bytes = BoundedFile::readAtMost(file, MaximumPictureFileSize);
    return bytes.size() > MaximumPictureFileSize || file.error() != QFileDevice::NoError ? QByteArray() : bytes;
}

void PictureIndex::removeImagesNamed(const QSet<QString> &names)
{
    const std::shared_ptr<const FolderHandle> folder = picturesFolder();
    for (const QString &name : names) {
        const auto found = m_entries.constFind(name);
        if (name.isEmpty() || found == m_entries.cend())
            continue;
        if (!found->notInPackage && folder)
            folder->remove(found->file);
        forget(name);
        m_shownStamps.remove(name);
        m_unclaimed.remove(name);
        m_entries.erase(found);
    }
    m_namesByPath.reset();
}

QStringList PictureIndex::copyImagesToPackage(QString *writeFailure)
{
    m_namesByPath.reset();
    QStringList copied;
    for (Entry &entry : m_entries) {
        if (!entry.notInPackage)
            continue;
        const std::shared_ptr<const FolderHandle> folder = madePicturesFolder();
        if (!folder)
            return copied;
        const QString fileName = fileNameFor(entry.name, entry.file);
        const Copying copying = copyPicture(referenceOf(entry), *folder, fileName);
        if (!copying.writeFailure.isEmpty() && writeFailure && writeFailure->isEmpty())
            *writeFailure = QStringLiteral("%1: %2").arg(fileName, copying.writeFailure);
        if (!copying.copied)
            continue;
        entry = {entry.name, fileName, false};
        forget(entry.name);
        copied.append(entry.name);
    }
    return copied;
}

PictureIndex::PackageCopy PictureIndex::copyImagesInto(PackageCopy into, const QSet<QString> &leftOut,
                                                       QString *writeFailure)
{
    PackageCopy copy = std::move(into);
    for (const Entry &entry : std::as_const(m_entries)) {
        if (leftOut.contains(entry.name))
            continue;
        const QString fileName = fileNameFor(entry.name, entry.file);
        const Copying copying = copyPicture(referenceOf(entry), *copy.pictures, fileName);
        if (!copying.writeFailure.isEmpty() && writeFailure->isEmpty())
            *writeFailure = QStringLiteral("%1: %2").arg(fileName, copying.writeFailure);
        if (copying.copied)
            copy.copied.append(entry.name);
        copy.entries.insert(entry.name, copying.copied ? Entry{entry.name, fileName, false} : entry);
    }
    return copy;
}

void PictureIndex::takeCopy(PackageCopy copy)
{
    for (const QString &name : m_entries.keys())
        if (!copy.entries.contains(name) || copy.copied.contains(name))
            forget(name);
    m_package = std::move(copy.package);
    m_pictures = std::move(copy.pictures);
    m_entries = std::move(copy.entries);
    m_namesByPath.reset();
    for (auto unclaimed = m_unclaimed.begin(); unclaimed != m_unclaimed.end();)
        unclaimed = m_entries.contains(*unclaimed) ? std::next(unclaimed) : m_unclaimed.erase(unclaimed);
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
