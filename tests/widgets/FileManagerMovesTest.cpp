/*
 * Checks moving, copying and exchanging files. A move or copy takes a target folder and a new
 * name, and must refuse a name that leads out of the folder or is already taken, without touching
 * any file. An exchange swaps the contents found under two paths.
 */
#include "widgets/files/FileManager.h"

#include "FileManagerFixture.h"

#include <QFileInfo>

using FileManagerMovesTest = FileManagerFixture;

TEST_F(FileManagerMovesTest, MovesAndCopiesLandUnderOneNewNameAndReplaceNothing)
{
    const QString folder = makeFolder("Pictures");
    write("Pictures/taken.png", "old");
    write("secret.txt", "secret");
    struct Case
    {
        QString name;
        FSResult result;
    };
    // Only the last name is free and plain. "sub/photo.png" is refused for its slash, and
    // "taken.png" because a file of that name is already there.
    const Case cases[] = {
        {"../secret.txt", FSResult::BadName},
        {"..", FSResult::BadName},
        {"sub/photo.png", FSResult::BadName},
        {"taken.png", FSResult::DuplicateName},
        {"photo.png", FSResult::NoError},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // Both sources are written again in each round, since a successful move takes moved.png
        // away.
        const QString moved = write("moved.png", "moved");
        const QString copied = write("copied.png", "copied");
        QString newRef = "unchanged";
        EXPECT_EQ(FSMoveRenameObjectUnicode(moved, folder, c.name, &newRef), c.result);
        if (c.result == FSResult::NoError) {
            EXPECT_EQ(read(newRef), "moved");
            EXPECT_FALSE(QFileInfo::exists(moved));
            // Frees the name again; otherwise the copy below would meet the moved file and answer
            // DuplicateName.
            QFile::remove(newRef);
        } else {
            EXPECT_EQ(newRef, "unchanged");
            EXPECT_EQ(read(moved), "moved");
        }
        EXPECT_EQ(FSCopyFile(copied, folder, c.name, &newRef), c.result);
        if (c.result == FSResult::NoError) {
            EXPECT_EQ(read(newRef), "copied");
            QFile::remove(newRef);
        }
        EXPECT_EQ(read(copied), "copied");
    }
    EXPECT_EQ(read(path("Pictures/taken.png")), "old");
    EXPECT_EQ(read(path("secret.txt")), "secret");

    const QString file = write("file.png");
    // An empty name is an error for a move, whereas the copy at the end of this test accepts it
    // and keeps the source's name.
    EXPECT_EQ(FSMoveRenameObjectUnicode(file, folder, QString(), nullptr), FSResult::ParameterError);
    EXPECT_EQ(FSMoveRenameObjectUnicode(path("missing"), folder, "x", nullptr), FSResult::FileNotFound);
    EXPECT_EQ(FSMoveRenameObjectUnicode(file, file, "x", nullptr), FSResult::NotADirectory);
    EXPECT_EQ(FSCopyFile(folder, m_dir.path(), "copy", nullptr), FSResult::NotAFile);
    // This relies on the refused moves above having left file.png in place.
    ASSERT_EQ(FSCopyFile(file, folder, QString(), nullptr), FSResult::NoError);
    EXPECT_EQ(read(path("Pictures/file.png")), "content");
}

TEST_F(FileManagerMovesTest, ExchangesTwoFiles)
{
    const QString first = write("first.xml", "one");
    const QString second = write("other/second.xml", "two");
    QString newFirst;
    QString newSecond;
    ASSERT_EQ(FSExchangeObjectsCompat(first, second, &newFirst, &newSecond), FSResult::NoError);
    EXPECT_EQ(read(newFirst), "two");
    EXPECT_EQ(read(newSecond), "one");
    // The path stays the same while the content behind it changes: first.xml now holds "two".
    EXPECT_EQ(newFirst, first);

    // Output references are optional here. A folder or a missing file as the second object is
    // refused, and the first file keeps its content.
    EXPECT_EQ(FSExchangeObjectsCompat(first, path("other"), nullptr, nullptr), FSResult::NotAFile);
    EXPECT_EQ(FSExchangeObjectsCompat(first, path("missing"), nullptr, nullptr), FSResult::FileNotFound);
    EXPECT_EQ(read(first), "two");
}
