/*
 * Writes small packages, folders and files to a temporary directory, then checks how paths to them
 * are classified and remembered. The byte builder for the old layout feeds both location tests:
 * one for the kind, package path and refusal of each path, the other for how little is read from
 * very large files. That second test takes the difference of two readings of a process-wide
 * counter, so the files must be made before the first reading. The last test feeds the same sample
 * folder to a recent list kept in its own settings file.
 */
#include "app/DocumentLocation.h"
#include "app/RecentDocuments.h"
#include "platform/settings/UserSettings.h"
#include "support/TemporaryDataFolders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// A file laid out as the previous generation kept its documents: a 512-byte
// header, then one leaf node listing one block; `blockOffset` says where
// the node claims the block lies.
QByteArray previousGenerationFile(qint32 blockOffset)
{
    // The zeroed header fills offsets 0 to 511, so the node starts at 512.
    QByteArray data(512, '\0');
    // Both helpers write the high byte first: 548 becomes 00 00 02 24.
    const auto append16 = [&data](quint16 value) { data.append(char(value >> 8)).append(char(value & 0xff)); };
    const auto append32 = [&data](qint32 value) {
        for (int shift = 24; shift >= 0; shift -= 8)
            data.append(char((value >> shift) & 0xff));
    };
    // These four values take 2 + 4 + 4 + 2 = 12 bytes, and the entry after them takes six fields
    // of 4, or 24. The block's own bytes therefore start at 512 + 12 + 24 = 548 and the file ends
    // at 552. A caller passing 548 gets a consistent file, while 4096 points past its end.
    append16(1);
    append32(0);
    append32(0);
    append16(1);
    data.append("Evnt");
    append32(7);
    append32(blockOffset);
    append32(4);
    append32(0);
    append32(0);
    data.append("data");
    return data;
}

class Files
{
public:
    Files()
    {
        // The folders come first because opening a file for writing doesn't create its parent
        // folder.
        QDir root(m_root.path());
        root.mkpath(QStringLiteral("Year.orvane"));
        root.mkpath(QStringLiteral("Plain folder"));
        write(QStringLiteral("Year.orvane/calendar.xml"), "<store/>");
        write(QStringLiteral("notes.txt"), "shopping");
        write(QStringLiteral("Old calendar"), previousGenerationFile(512 + 12 + 24));
        write(QStringLiteral("Damaged old calendar"), previousGenerationFile(4096));
        QFile::link(path(QStringLiteral("Year.orvane")), path(QStringLiteral("Link.orvane")));
    }
    QString path(const QString &name) const { return QDir(m_root.path()).filePath(name); }
    // Resolves symbolic links and dot segments, and gives an empty string if nothing exists at the
    // path. Use it for expected package paths, since the temporary root may itself lie behind a
    // link.
    QString canonical(const QString &name) const { return QFileInfo(path(name)).canonicalFilePath(); }

private:
    void write(const QString &name, const QByteArray &bytes)
    {
        QFile file(path(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }
    QTemporaryDir m_root;
};

} // namespace

TEST(DocumentLocation, APackageByItsFolderOrStoreFileTrashFoldersAndThePreviousGeneration)
{
    const TemporaryDataFolders data;
    const Files files;
    const QString year = files.canonical(QStringLiteral("Year.orvane"));
    // This trashed package really exists, whereas the removable-drive paths below are not created
    // here: those have to be recognised from the path alone.
    QDir(data.home()).mkpath(QStringLiteral("Trash/files/Gone.orvane"));
    using Kind = DocumentLocation::Kind;
    struct Case
    {
        QString path;
        Kind kind;
        QString package;
    };
    const Case cases[] = {
        {files.path(QStringLiteral("Year.orvane")), Kind::Package, year},
        {files.path(QStringLiteral("Year.orvane/")), Kind::Package, year},
        {files.path(QStringLiteral("Year.orvane/calendar.xml")), Kind::Package, year},
        {files.path(QStringLiteral("Link.orvane")), Kind::Package, year},
        {files.path(QStringLiteral("Plain folder/../Year.orvane")), Kind::Package, year},
        {files.path(QStringLiteral("Plain folder")), Kind::NotADocument, {}},
        {files.path(QStringLiteral("notes.txt")), Kind::NotADocument, {}},
        {files.path(QStringLiteral("Missing.orvane")), Kind::NotADocument, {}},
        {files.path(QStringLiteral("Old calendar")), Kind::PreviousGeneration, {}},
        {files.path(QStringLiteral("Damaged old calendar")), Kind::NotADocument, {}},
        {data.home() + QStringLiteral("/Trash/files/Gone.orvane"), Kind::InTrash, {}},
        {QStringLiteral("/media/stick/.Trash-1000/files/Gone.orvane"), Kind::InTrash, {}},
        {QStringLiteral("/media/stick/.Trash/files/Gone.orvane"), Kind::InTrash, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const DocumentLocation location = DocumentLocation::resolve(c.path);
        EXPECT_EQ(location.kind, c.kind);
        EXPECT_EQ(location.packagePath, c.package);
        const std::optional<DocumentError> refusal = location.refusal(c.path);
        // A path in the trash yields no refusal here, even though its package path is empty;
        // callers have to look at the kind as well.
        EXPECT_EQ(refusal.has_value(), c.kind == Kind::PreviousGeneration || c.kind == Kind::NotADocument);
        if (c.kind == Kind::PreviousGeneration) {
            EXPECT_EQ(refusal->code, DocumentErrorCode::PreviousGeneration);
        }
    }
}

namespace {

// The bytes this process has read from files so far.
qint64 bytesRead()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : io.readAll().split('\n'))
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    return 0;
}

} // namespace

// Telling a previous generation's document by its layout reads its header
// and index, whatever the file's size: a large file (a video handed over by
// mistake, an old calendar whose last block lies far in) costs the same
// little reading.
TEST(DocumentLocation, ThePreviousGenerationIsToldByItsHeaderAlone)
{
    QTemporaryDir folder;
    constexpr qint64 Large = qint64(200) << 20;
    // Growing the file by resizing avoids writing 200 MB of content; the added part reads as
    // zeros.
    const auto sparse = [&folder](const QString &name, const QByteArray &start, qint64 size) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(start);
        EXPECT_TRUE(file.resize(size));
        return file.fileName();
    };
    // The four-byte block occupies the last bytes of the file, the furthest valid position. The
    // damaged file below starts its block at the very end, the first position that must be
    // rejected.
    const QString old = sparse(QStringLiteral("Old calendar"), previousGenerationFile(qint32(Large - 4)), Large);
    const QString video = sparse(QStringLiteral("Holiday.mp4"), QByteArray("\0\0\0\x18ftypmp42", 12), Large);
    const QString past = sparse(QStringLiteral("Damaged"), previousGenerationFile(qint32(Large)), Large);
    const qint64 before = bytesRead();
    EXPECT_EQ(DocumentLocation::resolve(old).kind, DocumentLocation::Kind::PreviousGeneration);
    EXPECT_EQ(DocumentLocation::resolve(video).kind, DocumentLocation::Kind::NotADocument);
    EXPECT_EQ(DocumentLocation::resolve(past).kind, DocumentLocation::Kind::NotADocument) << "its block lies past the end";
    EXPECT_LT(bytesRead() - before, 1 << 20) << "before: each file read whole, 600 MB";
}

TEST(RecentDocuments, KeepsPackagesOnlyNewestFirstAndAtMostTen)
{
    const Files files;
    const QTemporaryDir settingsFolder;
    UserSettings settings(QDir(settingsFolder.path()).filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    RecentDocuments recent(settings);
    // The list is expected to hold the path as spelled, only cleaned, so this is not the canonical
    // form the location test compares with.
    const QString year = QDir::cleanPath(files.path(QStringLiteral("Year.orvane")));
    struct Case
    {
        QString path;
        bool recorded;
    };
    const Case cases[] = {
        {files.path(QStringLiteral("Year.orvane/calendar.xml")), true},
        {files.path(QStringLiteral("Year.orvane")), true},
        {files.path(QStringLiteral("Plain folder")), false},
        {files.path(QStringLiteral("notes.txt")), false},
        {files.path(QStringLiteral("Missing.orvane")), false},
    };
    // The first two cases name one package. The second still reports true although it adds no
    // entry.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(recent.noteNewRecentDocumentPath(c.path), c.recorded);
    }
    EXPECT_EQ(recent.paths(), QStringList{year}) << "the store file stands for its package, once";

    QTemporaryDir many;
    QStringList made;
    // Prepending keeps the expected list newest first. With a limit of ten, P11 down to P2 remain,
    // and P1, P0 and the earlier package drop off.
    for (int index = 0; index < 12; ++index) {
        const QString package = QDir(many.path()).filePath(QStringLiteral("P%1.orvane").arg(index));
        QDir().mkpath(package);
        made.prepend(package);
        recent.noteNewRecentDocumentPath(package);
    }
    EXPECT_EQ(recent.paths(), made.mid(0, RecentDocuments::MaximumCount));
    // Index 5 is P6, already listed: noting it again moves it to the front without lengthening the
    // list.
    recent.noteNewRecentDocumentPath(made[5]);
    EXPECT_EQ(recent.paths().first(), made[5]);
    EXPECT_EQ(recent.paths().size(), RecentDocuments::MaximumCount);
    recent.clear();
    EXPECT_TRUE(recent.paths().isEmpty());
}
