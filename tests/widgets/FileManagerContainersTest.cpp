/*
 * Checks the calls that work on whole folders: deleting them, walking through them, listing them
 * and finding a name that is free in two of them. Each test builds a small tree in the fixture's
 * temporary folder. Symbolic links are placed in the trees that are deleted or walked, since those
 * calls must treat a link as an object of its own and not enter what it points to.
 */
#include "widgets/files/FileManager.h"

#include "FileManagerFixture.h"

#include <QFileInfo>

#include <sys/stat.h>

using FileManagerContainersTest = FileManagerFixture;

TEST_F(FileManagerContainersTest, DeletingAFolderStaysInsideItAndGoesThroughLockedFolders)
{
    const QString outside = write("outside/keep.txt");
    const QString container = makeFolder("Trash/deep/deeper");
    write("Trash/a.txt");
    write("Trash/.hidden");
    write("Trash/deep/deeper/b.txt");
    // Following either link while deleting would destroy outside/keep.txt, whose content is
    // checked afterwards.
    link(path("outside"), "Trash/link to folder");
    link(outside, "Trash/deep/link to file");
    // Mode 0500 takes away the write permission that removing a folder's entries needs for
    // ordinary users. The tree has to be complete before it is locked.
    ASSERT_EQ(::chmod(QFile::encodeName(container).constData(), 0500), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(path("Trash/deep")).constData(), 0500), 0);

    ASSERT_EQ(FSDeleteContainerContents(path("Trash")), FSResult::NoError);
    // Without the Hidden and System filters a leftover .hidden or a broken link would not be
    // counted, and the folder would pass as empty.
    EXPECT_TRUE(QDir(path("Trash")).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
    EXPECT_EQ(read(outside), "content");

    ASSERT_EQ(FSDeleteContainer(path("Trash")), FSResult::NoError);
    EXPECT_FALSE(QFileInfo::exists(path("Trash")));
}

TEST_F(FileManagerContainersTest, OnlyFoldersAreDeletedAsFolders)
{
    const QString file = write("file.txt");
    // The link is made first and dangles until the next line creates the folder "real".
    const QString folder = link(path("real"), "link");
    write("real/inside.txt");
    EXPECT_EQ(FSDeleteContainer(file), FSResult::NotADirectory);
    EXPECT_EQ(FSDeleteContainer(folder), FSResult::NotADirectory);
    EXPECT_EQ(FSDeleteContainerContents(folder), FSResult::NotADirectory);
    EXPECT_EQ(FSDeleteContainer(path("missing")), FSResult::FileNotFound);
    EXPECT_EQ(read(path("real/inside.txt")), "content");
    EXPECT_EQ(read(file), "content");
}

TEST_F(FileManagerContainersTest, IteratesDepthFirstToTheLevelAskedUntilTheFilterStops)
{
    write("Root/a/a1.txt");
    write("Root/a/deeper/a2.txt");
    write("Root/b.txt");
    link(path("Root/a"), "Root/c link");
    const QString root = path("Root");

    // Collects "level:path" for each object visited. A filter that answers true ends the walk,
    // which still counts as NoError; an empty stopAt matches no file name, so the walk runs to its
    // end.
    const auto visit = [&](int maxLevels, const QString &stopAt) {
        QStringList seen;
        const FSResult result = FSIterateContainer(root, maxLevels, [&](const QFileInfo &object, int level) {
            seen << QStringLiteral("%1:%2").arg(level).arg(QDir(root).relativeFilePath(object.filePath()));
            return object.fileName() == stopAt;
        });
        EXPECT_EQ(result, FSResult::NoError);
        return seen;
    };
    // Level 1 is the root's own content and a limit of 0 means no limit. "c link" points to a
    // folder but is listed without being entered.
    EXPECT_EQ(visit(0, {}), (QStringList{"1:a", "2:a/a1.txt", "2:a/deeper", "3:a/deeper/a2.txt", "1:b.txt",
                                         "1:c link"}));
    EXPECT_EQ(visit(2, {}), (QStringList{"1:a", "2:a/a1.txt", "2:a/deeper", "1:b.txt", "1:c link"}));
    // The object at which the filter stops has been seen itself; b.txt and the link after it are
    // not reached.
    EXPECT_EQ(visit(0, "a2.txt"), (QStringList{"1:a", "2:a/a1.txt", "2:a/deeper", "3:a/deeper/a2.txt"}));

    EXPECT_EQ(FSIterateContainer(root, 0, nullptr), FSResult::ParameterError);
    EXPECT_EQ(FSIterateContainer(path("Root/b.txt"), 0, [](const QFileInfo &, int) { return false; }),
              FSResult::NotADirectory);
}

TEST_F(FileManagerContainersTest, ListsAFoldersOwnObjects)
{
    write("Folder/b.txt");
    write("Folder/.hidden");
    makeFolder("Folder/a");
    QList<QString> items{"unchanged"};
    qsizetype count = 0;
    bool changed = true;
    ASSERT_EQ(FSGetDirectoryItems(path("Folder"), &items, &count, &changed), FSResult::NoError);
    // The answer replaces the earlier content of the list, is ordered by name, includes hidden
    // files and gives full paths.
    EXPECT_EQ(items, (QList<QString>{path("Folder/.hidden"), path("Folder/a"), path("Folder/b.txt")}));
    EXPECT_EQ(count, 3);
    EXPECT_FALSE(changed);
    EXPECT_EQ(FSGetDirectoryItems(path("Folder"), nullptr, &count, nullptr), FSResult::ParameterError);
    EXPECT_EQ(FSGetDirectoryItems(path("Folder/b.txt"), &items, &count, nullptr), FSResult::NotADirectory);
    EXPECT_EQ(count, 3);
}

TEST_F(FileManagerContainersTest, UniqueNamesAreFreeInBothFolders)
{
    const QString first = makeFolder("first");
    const QString second = makeFolder("second");
    write("first/0000000A");
    write("first/0000000B");
    write("second/0000000C");
    // The name is the seed as eight hexadecimal digits. From 10, 0000000A and 0000000B are taken
    // in the first folder and 0000000C in the second, so the search ends at 0000000D and leaves
    // the seed at 13.
    quint32 seed = 10;
    QString name;
    ASSERT_EQ(GenerateUniqueHFSUniStr(&seed, first, second, &name), FSResult::NoError);
    EXPECT_EQ(name, "0000000D");
    EXPECT_EQ(seed, 13u);
    // The largest seed is still usable when its own name is free.
    seed = 0xFFFFFFFF;
    ASSERT_EQ(GenerateUniqueHFSUniStr(&seed, first, first, &name), FSResult::NoError);
    EXPECT_EQ(name, "FFFFFFFF");

    EXPECT_EQ(GenerateUniqueHFSUniStr(nullptr, first, second, &name), FSResult::ParameterError);
    EXPECT_EQ(GenerateUniqueHFSUniStr(&seed, first, path("missing"), &name), FSResult::FileNotFound);
}
