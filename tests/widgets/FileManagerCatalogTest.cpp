/*
 * Checks the calls that look up and describe single file-system objects: making references,
 * reading names, parents, node numbers, permissions and Finder flags, and changing dates and
 * attributes. Objects are made in the fixture's temporary folder, and several answers are compared
 * with what stat() or lstat() reports for the same path. Output variables are often given a
 * telling value first, so a test can see whether a call wrote to them or left them alone.
 */
#include "widgets/files/FileManager.h"

#include "FileManagerFixture.h"

#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>

using FileManagerCatalogTest = FileManagerFixture;

TEST_F(FileManagerCatalogTest, MakingAReferenceTakesOneNameInsideTheFolder)
{
    const QString folder = makeFolder("Pictures");
    const QString file = write("Pictures/photo.png");
    write("secret.txt");
    struct Case
    {
        QString directory;
        QString name;
        FSResult result;
    };
    // secret.txt exists one level up, so BadName for "../secret.txt" comes from the form of the
    // name and not from a failed lookup. The 300 characters exceed the usual limit of 255 bytes
    // for a file name, and the embedded NUL would cut the name short in a C string.
    const Case cases[] = {
        {folder, "photo.png", FSResult::NoError},
        {folder + "/", "photo.png", FSResult::NoError},
        {folder, "..", FSResult::BadName},
        {folder, ".", FSResult::BadName},
        {folder, "../secret.txt", FSResult::BadName},
        {folder, "/etc/passwd", FSResult::BadName},
        {folder, QString(), FSResult::BadName},
        {folder, QString(300, u'x'), FSResult::BadName},
        {folder, QStringLiteral("a") + QChar(0) + "b", FSResult::BadName},
        {folder, "absent.png", FSResult::FileNotFound},
        {file, "photo.png", FSResult::NotADirectory},
        {path("nowhere"), "photo.png", FSResult::FileNotFound},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.directory + " | " + c.name).toStdString());
        QString ref = "unchanged";
        EXPECT_EQ(FSMakeFSRef(c.directory, c.name, &ref), c.result);
        // Canonical paths are compared because a reference may be spelled differently, for
        // instance when the directory was given with a trailing slash.
        if (c.result == FSResult::NoError)
            EXPECT_EQ(QFileInfo(ref).canonicalFilePath(), QFileInfo(file).canonicalFilePath());
        else
            EXPECT_EQ(ref, "unchanged");
    }
    EXPECT_EQ(FSMakeFSRef(folder, "photo.png", nullptr), FSResult::ParameterError);
}

TEST_F(FileManagerCatalogTest, AnswersNamesParentsNodesAndPermissions)
{
    const QString folder = makeFolder("Pictures");
    const QString file = write("Pictures/photo.png");
    const QString hidden = write(".hidden");
    // Read and write for the owner, read for the group, and no execute bit for anyone; the
    // privilege checks below depend on this.
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0640), 0);

    QString text;
    ASSERT_EQ(FSGetParentRef(file, &text), FSResult::NoError);
    EXPECT_EQ(QFileInfo(text).canonicalFilePath(), QFileInfo(folder).canonicalFilePath());
    // The root has no parent, which counts as success with an empty answer rather than as an
    // error.
    ASSERT_EQ(FSGetParentRef("/", &text), FSResult::NoError);
    EXPECT_TRUE(text.isEmpty());
    ASSERT_EQ(FSGetFileDirName(folder + "/", &text), FSResult::NoError);
    EXPECT_EQ(text, "Pictures");

    quint64 node = 0;
    // Starts as true so that the false expected below must have been written by the call.
    bool isDirectory = true;
    ASSERT_EQ(FSGetNodeID(file, &node, &isDirectory), FSResult::NoError);
    EXPECT_FALSE(isDirectory);
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &info), 0);
    EXPECT_EQ(node, info.st_ino);

    UserPrivileges privileges;
    FSPermissions permissions;
    ASSERT_EQ(FSGetUserPrivilegesPermissions(file, &privileges, &permissions), FSResult::NoError);
    EXPECT_EQ(permissions.mode, 0640);
    EXPECT_EQ(permissions.owner, info.st_uid);
    EXPECT_TRUE(privileges & UserPrivilege::CanRead);
    EXPECT_FALSE(privileges & UserPrivilege::CanExecute);

    FinderInfo finder;
    ASSERT_EQ(FSGetFinderInfo(hidden, &finder, &isDirectory), FSResult::NoError);
    EXPECT_EQ(finder.finderFlags, FinderFlag::IsInvisible);
    ASSERT_EQ(FSGetFinderInfo(folder, &finder, &isDirectory), FSResult::NoError);
    EXPECT_EQ(finder.finderFlags, FinderFlags());
    EXPECT_TRUE(isDirectory);

    EXPECT_EQ(FSCheckLock(file), FSResult::NoError);
    // A dangling link is valid because the link itself exists; its missing target is not.
    EXPECT_TRUE(FSRefValid(link(path("gone"), "dangling")));
    EXPECT_FALSE(FSRefValid(path("gone")));
}

// For a missing object FileNotFound is expected even where the output pointers are null. The calls
// that fail must also leave text and node as they were.
TEST_F(FileManagerCatalogTest, MissingObjectsAndOutArgumentsAnswerTheirCodes)
{
    const QString missing = path("missing");
    QString text = "unchanged";
    quint64 node = 0;
    EXPECT_EQ(FSGetParentRef(missing, &text), FSResult::FileNotFound);
    EXPECT_EQ(FSGetFileDirName(missing, &text), FSResult::FileNotFound);
    EXPECT_EQ(text, "unchanged");
    EXPECT_EQ(FSGetParentRef(m_dir.path(), nullptr), FSResult::ParameterError);
    EXPECT_EQ(FSGetFileDirName(m_dir.path(), nullptr), FSResult::ParameterError);
    EXPECT_EQ(FSGetNodeID(missing, &node, nullptr), FSResult::FileNotFound);
    EXPECT_EQ(FSGetUserPrivilegesPermissions(missing, nullptr, nullptr), FSResult::FileNotFound);
    EXPECT_EQ(FSGetFinderInfo(missing, nullptr, nullptr), FSResult::FileNotFound);
    EXPECT_EQ(FSCheckLock(missing), FSResult::FileNotFound);
    EXPECT_EQ(FSBumpDate(missing), FSResult::FileNotFound);
    EXPECT_EQ(FSCopyFileMgrAttributes(missing, m_dir.path(), LockCopying::LeaveUnlocked), FSResult::FileNotFound);
    EXPECT_EQ(node, 0u);
}

TEST_F(FileManagerCatalogTest, BumpedDatesAlwaysMoveOnAndAttributesCopyOver)
{
    const QString file = write("calendar.xml");
    // Seconds and nanoseconds as a pair, which compares the seconds first and the nanoseconds when
    // those are equal. lstat() reads the date of the object itself, not of a link's target.
    const auto modified = [](const QString &ref) {
        struct stat info {};
        ::lstat(QFile::encodeName(ref).constData(), &info);
        return std::pair(info.st_mtim.tv_sec, info.st_mtim.tv_nsec);
    };
    // Dated in the future: now would go back, and now is what is set.
    const struct timespec future[2] = {{0, UTIME_OMIT}, {4'000'000'000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), future, 0), 0);
    ASSERT_EQ(FSBumpDate(file), FSResult::NoError);
    auto last = modified(file);
    EXPECT_LT(last.first, 4'000'000'000);
    // Calls this close together can fall within one tick of the clock, yet each date has to be
    // strictly later than the one before.
    for (int i = 0; i < 50; ++i) {
        ASSERT_EQ(FSBumpDate(file), FSResult::NoError);
        const auto now = modified(file);
        EXPECT_GT(now, last);
        last = now;
    }

    const QString copy = write("copy.xml");
    // An unusual mode that common umasks do not give a new file, so finding it on the copy shows
    // that it was carried over. Changing the mode does not touch the modification date compared
    // below.
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0604), 0);
    ASSERT_EQ(FSCopyFileMgrAttributes(file, copy, LockCopying::CopyLock), FSResult::NoError);
    FSPermissions permissions;
    ASSERT_EQ(FSGetUserPrivilegesPermissions(copy, nullptr, &permissions), FSResult::NoError);
    EXPECT_EQ(permissions.mode, 0604);
    EXPECT_EQ(modified(copy), modified(file));
}
