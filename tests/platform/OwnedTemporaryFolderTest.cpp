#include "platform/files/OwnedTemporaryFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// What a run ending at once or by a signal removes: each folder whole, as
// deep as the program makes them, and no further than its links.
TEST(OwnedTemporaryFolderTest, RemovingThemAllTakesEachWholeAndFollowsNoLink)
{
    QTemporaryDir outside;
    writeFile(outside.filePath(QStringLiteral("photo.jpg")), "the user's");

    OwnedTemporaryFolder run(QStringLiteral("Run-XXXXXX"));
    OwnedTemporaryFolder settings;
    ASSERT_TRUE(run.isValid() && settings.isValid());
    const QDir runFolder(run.path());
    ASSERT_TRUE(runFolder.mkpath(QStringLiteral("Pictures/Untitled/Family")));
    // More entries than one listing of a folder holds.
    for (int index = 0; index < 300; ++index)
        writeFile(runFolder.filePath(QStringLiteral("Pictures/Untitled/Family/Picture %1.png").arg(index)), "png");
    writeFile(settings.path() + QStringLiteral("/Orvane.conf"), "[General]");
    ASSERT_TRUE(QFile::link(outside.path(), runFolder.filePath(QStringLiteral("Pictures/Library"))));
    ASSERT_TRUE(QFile::link(outside.filePath(QStringLiteral("photo.jpg")), runFolder.filePath(QStringLiteral("photo.jpg"))));

    OwnedTemporaryFolder::removeAll();

    EXPECT_FALSE(QFileInfo::exists(run.path()));
    EXPECT_FALSE(QFileInfo::exists(settings.path()));
    QFile photo(outside.filePath(QStringLiteral("photo.jpg")));
    ASSERT_TRUE(photo.open(QIODevice::ReadOnly));
    EXPECT_EQ(photo.readAll(), "the user's");

    // Those made after are removed too.
    OwnedTemporaryFolder later;
    ASSERT_TRUE(later.isValid());
    OwnedTemporaryFolder::removeAll();
    EXPECT_FALSE(QFileInfo::exists(later.path()));
}
