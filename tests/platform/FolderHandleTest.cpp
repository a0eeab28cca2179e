#include "platform/files/FolderHandle.h"
#include "platform/files/FolderSaveFile.h"
#include "platform/files/WholeWrite.h"
#include "support/PackageFiles.h"

#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// A folder held open beside a folder of the user's, which nothing done
// through the held one may change.
class FolderHandleTest : public ::testing::Test
{
protected:
    FolderHandleTest()
    {
        EXPECT_TRUE(QDir(root.path()).mkpath(QStringLiteral("Held")));
        EXPECT_TRUE(QDir(root.path()).mkpath(QStringLiteral("Mine/Photos")));
        write(QStringLiteral("Mine/Photos/Beach.png"), "the user's photo");
        write(QStringLiteral("Mine/notes.txt"), "the user's notes");
        held = std::get<std::shared_ptr<const FolderHandle>>(FolderHandle::open(root.filePath(QStringLiteral("Held"))));
        mine = filesIn(root.filePath(QStringLiteral("Mine")));
    }

    void write(const QString &name, const QByteArray &bytes)
    {
        QFile file(root.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    void link(const QString &target, const QString &name)
    {
        ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(root.filePath(name)).constData()), 0);
    }
    void expectMineUnchanged() { EXPECT_EQ(filesIn(root.filePath(QStringLiteral("Mine"))), mine); }

    QTemporaryDir root;
    std::shared_ptr<const FolderHandle> held;
    std::map<QString, QByteArray> mine;
};

// A folder is taken apart through its own folders, whatever it holds: a
// nesting deeper than any path can name, and links to the user's folders,
// which go themselves and lead nothing away.
TEST_F(FolderHandleTest, RemovesAFolderOfAnyDepthAndNeverWhatItsLinksLeadTo)
{
    ASSERT_TRUE(QDir(root.filePath(QStringLiteral("Held"))).mkpath(QStringLiteral("Old/Pictures")));
    link(root.filePath(QStringLiteral("Mine/Photos")), QStringLiteral("Held/Old/Pictures/Photos"));
    link(root.filePath(QStringLiteral("Mine/notes.txt")), QStringLiteral("Held/Old/notes.txt"));
    // 1,000 levels of "nest/": 5,000 bytes of path, more than the system
    // lets one name (4,096).
    int level = ::openat(held->descriptor(), "Old", O_RDONLY | O_DIRECTORY);
    ASSERT_GE(level, 0);
    for (int depth = 0; depth < 1000; ++depth) {
        ASSERT_EQ(::mkdirat(level, "nest", 0755), 0);
        const int inner = ::openat(level, "nest", O_RDONLY | O_DIRECTORY);
        if (depth % 250 == 0)
            ::close(::openat(level, "file", O_WRONLY | O_CREAT, 0644));
        ::close(level);
        level = inner;
        ASSERT_GE(level, 0);
    }
    ::close(level);

    QString reason;
    EXPECT_TRUE(held->remove(QStringLiteral("Old"), &reason)) << reason.toStdString();
    EXPECT_FALSE(held->kindOf(QStringLiteral("Old")));
    EXPECT_TRUE(held->entries(10).empty()) << "nothing of it moved up stays behind";
    expectMineUnchanged();
}

// Made, written and read through the held folder: a link put in the place
// of a folder or a file is replaced, never written or read through, and a
// file written replaces what stood there whole, keeping its permissions.
TEST_F(FolderHandleTest, LinksInItsPlaceAreReplacedNeverFollowed)
{
    link(root.filePath(QStringLiteral("Mine/Photos")), QStringLiteral("Held/Pictures"));
    link(root.filePath(QStringLiteral("Mine/notes.txt")), QStringLiteral("Held/settings"));
    EXPECT_TRUE(std::holds_alternative<QString>(held->folder(QStringLiteral("Pictures"))));
    EXPECT_TRUE(std::holds_alternative<QString>(held->openFile(QStringLiteral("settings"), 1024)));
    EXPECT_TRUE(std::holds_alternative<QString>(held->folder(QStringLiteral("../Mine")))) << "one component only";

    const FolderHandle::Opened made = held->madeFolder(QStringLiteral("Pictures"));
    ASSERT_TRUE(std::holds_alternative<std::shared_ptr<const FolderHandle>>(made));
    EXPECT_EQ(held->kindOf(QStringLiteral("Pictures")), FolderHandle::Kind::Folder);
    EXPECT_TRUE(held->leadsTo(QStringLiteral("Pictures"), *std::get<std::shared_ptr<const FolderHandle>>(made)));

    FolderSaveFile settings(*held, QStringLiteral("settings"));
    QString reason;
    ASSERT_TRUE(settings.open(&reason));
    ASSERT_TRUE(WholeWrite::write(settings.file(), "the package's own"));
    ASSERT_TRUE(settings.commit(&reason)) << reason.toStdString();
    EXPECT_EQ(held->kindOf(QStringLiteral("settings")), FolderHandle::Kind::File);

    ::chmod(QFile::encodeName(root.filePath(QStringLiteral("Held/settings"))).constData(), 0640);
    FolderSaveFile again(*held, QStringLiteral("settings"));
    ASSERT_TRUE(again.open(&reason) && WholeWrite::write(again.file(), "again") && again.commit(&reason));
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(root.filePath(QStringLiteral("Held/settings"))).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(filesIn(root.filePath(QStringLiteral("Held"))).at(QStringLiteral("settings")), "again");
    expectMineUnchanged();
}

// Held open, the folder is the one opened wherever it is moved, and a
// folder put under its name is not it.
TEST_F(FolderHandleTest, TheFolderHeldIsTheOneOpenedWhateverItsNameLeadsToLater)
{
    ASSERT_TRUE(QDir(root.path()).rename(QStringLiteral("Held"), QStringLiteral("Moved")));
    ASSERT_TRUE(QDir(root.path()).mkdir(QStringLiteral("Held")));
    FolderSaveFile file(*held, QStringLiteral("written"));
    QString reason;
    ASSERT_TRUE(file.open(&reason) && WholeWrite::write(file.file(), "here") && file.commit(&reason));
    EXPECT_EQ(filesIn(root.filePath(QStringLiteral("Moved"))).count(QStringLiteral("written")), 1u);
    EXPECT_TRUE(filesIn(root.filePath(QStringLiteral("Held"))).empty());
    const auto parent = std::get<std::shared_ptr<const FolderHandle>>(FolderHandle::open(root.path()));
    EXPECT_TRUE(parent->leadsTo(QStringLiteral("Moved"), *held));
    EXPECT_FALSE(parent->leadsTo(QStringLiteral("Held"), *held));
}

} // namespace
