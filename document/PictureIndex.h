#pragma once

#include "document/DocumentPicture.h"
#include "document/PictureDecoding.h"
#include "platform/files/FileStamp.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

class FileReference;
class FolderHandle;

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
// - A package comes from someone else. Its folders are held open and
//   everything in them is reached through them (FolderHandle): a folder
//   swapped for a link never leads a read, write or removal elsewhere.
//   Only regular files (no links) within the size bound are read.
// - A picture costs what the document shows: opening lists the files by
//   name and reads none; a picture's header is read when its size is first
//   asked for, its pixels when it is first drawn, at the size drawn, and the
//   decoded pictures of a document stay within one bound (PictureDecoding).
// - What keeps a picture from being drawn (its file gone, no picture, a
//   picture that does not decode) is kept with it, to be told.
// - The last picture added is remembered until the event loop turns, so the
//   same file or paste delivered twice by one user action gets one name.
class PictureIndex
{
public:
    // One indexed picture.
    struct Entry
    {
        QString name;
        // In the package: the file's name in its "Pictures" folder. Outside
        // it: the file's path (a file of the user's, or a paste of an
        // untitled document in the run's temporary folder).
        QString file;
        bool notInPackage = false;
    };

    // The pictures of a package copied into another one being written
    // (Save As), which become the document's once that package is in place.
    struct PackageCopy
    {
        std::shared_ptr<const FolderHandle> package;
        std::shared_ptr<const FolderHandle> pictures;
        QHash<QString, Entry> entries;
        QStringList copied;
    };

    // Files larger than this are not read as pictures.
    static constexpr qint64 MaximumPictureFileSize = qint64(256) * 1024 * 1024;
    // The most entries of a package's picture folder looked at; a folder of
    // more (nothing the program makes) has the rest passed over.
    static constexpr qsizetype MaximumPackagePictures = 250000;

    PictureIndex();
    ~PictureIndex();
    PictureIndex(const PictureIndex &) = delete;
    PictureIndex &operator=(const PictureIndex &) = delete;

    // The package folder, held open (null: an untitled document), and the
    // identity that names an untitled document's temporary folder.
    void setPackageFolder(std::shared_ptr<const FolderHandle> package);
    void setDocumentGuid(const QString &guid) { m_guid = guid; }

    // The untitled document's own temporary picture folder, made when
    // missing; null when it cannot be made.
    QString tempPicturePath() const;

    // Replaces the index with the files of the package's picture folder,
    // by name, reading none of them.
    void loadFromPackage();

    const QHash<QString, Entry> &entries() const { return m_entries; }
    bool contains(const QString &name) const { return m_entries.contains(name); }
    QStringList names() const { return m_entries.keys(); }
    const Entry *entry(const QString &name) const;
    // The picture as drawings take it, its file looked at again when it
    // changed since; null for an unknown name or a file that holds no
    // picture.
    std::shared_ptr<const DocumentPicture> pictureNamed(const QString &name);
    // The same to draw it now: `updated` tells whether its file changed
    // since it was last drawn; one that cannot be drawn is noted among the
    // pictures not drawn, with why.
    std::shared_ptr<const DocumentPicture> pictureToDraw(const QString &name, bool *updated = nullptr);
    // Every pixel of the picture; null when it cannot be drawn.
    QImage imageNamed(const QString &name, bool *updated = nullptr);
    // In points, from the file's header; zero when none can be told.
    QSizeF nativeSizeForImageNamed(const QString &name);
    // Why the picture does not draw, as far as it was tried; empty when it
    // draws, or was never tried.
    QString pictureProblem(const QString &name);
    // The pictures asked for and not drawn since last taken (their files
    // gone, damaged or no pictures), with why.
    QMap<QString, QString> takeUndrawnPictures() { return m_decoding->takeUndrawn(); }
    // Told on the main thread when pixels decoded for the screen arrive.
    void setPictureArrivalHandler(std::function<void(const QString &name)> handler);
    // Whether pictures are being decoded for the screen.
    bool isDecodingForScreen() const { return m_decoding->isDecodingForScreen(); }
    // Those of `names` whose files hold pictures, by their contents,
    // decoding nothing.
    QSet<QString> picturesAmong(const QSet<QString> &names) const;
    // The name of the picture kept at `path` outside the package, or null.
    QString imageExistsWithPath(const QString &path) const;
    // The bytes the decoded pictures hold now.
    qint64 decodedBytes() const { return m_decoding->decodedBytes(); }

    // Answers the name the picture got, or null when it could not be stored,
    // `refusal` then telling why.
    QString addImageFile(const QString &path, QString *refusal = nullptr);
    // Pasted pixels are stored as PNG; pasted file bytes as they are, in a
    // file of their format, when they read as a picture of it.
    QString addImage(const QImage &image, const QString &wishedName);
    QString addImageData(const QByteArray &data, const QByteArray &format, const QString &wishedName);
    // The bytes of the picture's file; empty for an unknown name or a file
    // that is no longer a regular file within the size bound.
    QByteArray fileDataNamed(const QString &name) const;
    // Deletes their files where they lie in the package.
    void removeImagesNamed(const QSet<QString> &names);

    // Pictures that nothing named when the document was opened and nothing
    // has asked for since: no undo can bring them back, so a save may let
    // them go (UnusedPictures).
    void setUnclaimedNames(QSet<QString> names) { m_unclaimed = std::move(names); }
    const QSet<QString> &unclaimedNames() const { return m_unclaimed; }

    // After a save in place: copies into the package's picture folder the
    // pictures that are not in it yet. Answers the names of the pictures
    // copied; the first copy that could not be written tells why in
    // `writeFailure` (a picture whose own file is gone is passed over).
    QStringList copyImagesToPackage(QString *writeFailure = nullptr);
    // Save As: copies every picture but `leftOut` into the picture folder
    // of the package being written (`into` holds both folders, and gets the
    // entries); nothing of the index changes until `takeCopy`.
    PackageCopy copyImagesInto(PackageCopy into, const QSet<QString> &leftOut, QString *writeFailure);
    // The package written by Save As is in place: it is the document's.
    void takeCopy(PackageCopy copy);

private:
    // What a picture's file told when last looked at.
    struct Identity
    {
        QSizeF size;
        std::shared_ptr<const DocumentPicture> picture;
    };
    // An identity, or why there is none.
    using Looked = std::variant<const Identity *, QString>;

    std::shared_ptr<const FolderHandle> picturesFolder() const;
    std::shared_ptr<const FolderHandle> madePicturesFolder();
    FileReference referenceOf(const Entry &entry) const;
    // The entry's file, in `pictures` when it lies in the package.
    static FileReference referenceIn(const std::shared_ptr<const FolderHandle> &pictures, const Entry &entry);
    // The picture indexed under `name`, looked at.
    Looked looked(const QString &name);
    Looked identity(const Entry &entry);
    // Told by decoding the whole picture, for formats whose header tells
    // too little.
    Looked identityByDecoding(const Entry &entry, const FileReference &reference, const FileStamp &stamp);
    const Identity &remember(const Entry &entry, const QSizeF &size, DocumentPicture::File file);
    // Indexes a new picture, under a name no other has.
    void insertEntry(const Entry &entry);
    // The picture's file was replaced by another (its copy in the package):
    // what it told is told again by the new one.
    void forget(const QString &name);
    // `entry` when its picture decodes; otherwise nothing, and why in `refusal`.
    std::optional<Entry> readableEntry(const Entry &entry, QString *refusal);
    void setTransientNewImageReference(const QString &path, const QString &name);
    void resetTransientNewImageReference();
    QString uniqueName(const QString &base, const QString &numberFormat, int firstNumber) const;

    std::shared_ptr<const FolderHandle> m_package;
    // The package's picture folder as last found; looked up again when the
    // package no longer holds it under its name.
    mutable std::shared_ptr<const FolderHandle> m_pictures;
    // Why it was not found, when it was not.
    mutable QString m_picturesRefusal;
    QString m_guid;
    QHash<QString, Entry> m_entries;
    // The names of the pictures outside the package by their files, for
    // imageExistsWithPath: made at its first question and kept as pictures
    // are added (an import adds thousands, each asking first); any other
    // change makes it again.
    mutable std::optional<QHash<QString, QString>> m_namesByPath;
    // Only for pictures asked for: a package's others are never looked at.
    QHash<QString, Identity> m_identities;
    // The stamp of the file each picture was last handed out from, to tell
    // a drawing that its file changed since.
    QHash<QString, FileStamp> m_shownStamps;
    std::shared_ptr<PictureDecoding> m_decoding;
    QSet<QString> m_unclaimed;
    QString m_transientPath;
    QString m_transientName;
    // Cancels a pending reset of the transient reference with the index.
    QObject m_resetContext;
};
