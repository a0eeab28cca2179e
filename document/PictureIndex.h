#pragma once

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>

// The pictures of a document, each a file kept under a unique picture name;
// the picture objects of the store name them only.
//
// - A saved document keeps its pictures in the package's "Pictures" folder,
//   named by the picture name and the source file's extension. An untitled
//   one keeps pasted pictures in the run's temporary picture folder, in a
//   folder named by the document's identity, and added files where they are,
//   until its first save copies them into the package.
// - Picture names are single safe file-name components. A file's picture
//   takes the file's name, numbered "Photo-1", "Photo-2"... when taken; a
//   pasted one its given name or "Pasted Image", numbered "Pasted Image 2"...
// - Files read from a package are outside input: only regular files (no
//   links) within the size bound that read as pictures are taken.
// - The last picture added is remembered until the event loop turns, so the
//   same file or paste delivered twice by one user action gets one name.
class PictureIndex
{
public:
    // One indexed picture.
    struct Entry
    {
        QImage image;
        QSizeF size;
        QString name;
        QString path;
        QDateTime modificationDate;
        bool notInPackage = false;
    };

    // Files larger than this are not read as pictures.
    static constexpr qint64 MaximumPictureFileSize = qint64(256) * 1024 * 1024;

    PictureIndex();
    ~PictureIndex();

    // The package the pictures belong to (null: an untitled document) and
    // the identity that names an untitled document's temporary folder.
    void setPackagePath(const QString &packagePath) { m_packagePath = packagePath; }
    void setDocumentGuid(const QString &guid) { m_guid = guid; }

    // The "Pictures" folder of `packagePath` (null: the document's package),
    // made when missing; null when there is no package or it cannot be made.
    QString picturesPathInPackage(const QString &packagePath = {}) const;
    // The untitled document's own temporary picture folder, made when
    // missing; null when it cannot be made.
    QString tempPicturePath() const;

    // Replaces the index with the pictures of the package's folder.
    void loadFromPackage();
    // The entry for the file, or nothing when it is no picture this index takes.
    static std::optional<Entry> imageDictAtPath(const QString &path, bool inPackage, const QString &name);

    // The whole index, kept aside while a save may still fail and put back when it does.
    const QHash<QString, Entry> &entries() const { return m_entries; }
    void setEntries(const QHash<QString, Entry> &entries);
    bool contains(const QString &name) const { return m_entries.contains(name); }
    QStringList names() const { return m_entries.keys(); }
    const Entry *entry(const QString &name) const;
    // The cached picture; null for an empty or unknown name.
    QImage imageNamed(const QString &name) const;
    // The picture, read again when its file changed since it was read
    // (`updated` tells); null when unknown or when the changed file no longer reads.
    QImage imageNamed(const QString &name, bool *updated);
    // In points; zero when none is recorded.
    QSizeF nativeSizeForImageNamed(const QString &name) const;
    // The name of the picture kept at `path`, or null.
    QString imageExistsWithPath(const QString &path) const;

    // Answers the name the picture got, or null when it could not be stored.
    QString addImageFile(const QString &path);
    // Pasted pixels are stored as PNG; pasted file bytes as they are, in a
    // file of their format, when they read as a picture of it.
    QString addImage(const QImage &image, const QString &wishedName);
    QString addImageData(const QByteArray &data, const QByteArray &format, const QString &wishedName);
    // The bytes of the picture's file; empty for an unknown name or a file
    // that is no longer a regular file within the size bound.
    QByteArray fileDataNamed(const QString &name) const;
    // Deletes the file when it lies in the package.
    void removeImageNamed(const QString &name);
    // After a save: copies into `packagePath`'s picture folder the pictures
    // that are not in the package (or, for another package, all of them) and
    // indexes the copies. Answers the names of the pictures copied; the
    // first copy that could not be written tells why in `writeFailure` (a
    // picture whose own file is gone is passed over).
    QStringList copyImagesToPackage(const QString &packagePath = {}, QString *writeFailure = nullptr);
    // Entries under `from` (a package saved under a temporary name and then
    // moved into place) now lie under `to`, and so do the JPEG files their
    // photos go into PDFs as (JpegPictureSources).
    void rebaseFolder(const QString &from, const QString &to);

private:
    // Indexes a new picture, under a name no other has.
    void insertEntry(const Entry &entry);
    void setTransientNewImageReference(const QString &path, const QString &name);
    void resetTransientNewImageReference();
    QString uniqueName(const QString &base, const QString &numberFormat, int firstNumber) const;

    QString m_packagePath;
    QString m_guid;
    QHash<QString, Entry> m_entries;
    // The names of the pictures by their files, for imageExistsWithPath:
    // made at its first question and kept as pictures are added (an import
    // adds thousands, each asking first); any other change makes it again.
    mutable std::optional<QHash<QString, QString>> m_namesByPath;
    QString m_transientPath;
    QString m_transientName;
    // Cancels a pending reset of the transient reference with the index.
    QObject m_resetContext;
};
