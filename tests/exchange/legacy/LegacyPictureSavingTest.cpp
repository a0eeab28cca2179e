#include "exchange/legacy/LegacyPictureSaving.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryDir>

namespace {

LegacyPicture picture(const QString &name, const QColor &colour)
{
    LegacyPicture picture;
    picture.image = QImage(4, 3, QImage::Format_ARGB32);
    picture.image.fill(colour);
    picture.resourceName = name;
    picture.resourceID = 7;
    picture.type = QStringLiteral("PICT");
    return picture;
}

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(LegacyPictureSaving, SavesTiffUnderNewNames)
{
    QTemporaryDir folder;
    const std::optional<SavedLegacyPicture> first =
        LegacyPictureSaving::saveImportedImageDictToUserOrvanePictureFolder(picture("Logo", Qt::red), folder.path());
    const std::optional<SavedLegacyPicture> second =
        LegacyPictureSaving::saveImportedImageDictToUserOrvanePictureFolder(picture("Logo", Qt::blue), folder.path());
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->path, folder.filePath("Logo.tiff"));
    EXPECT_EQ(second->path, folder.filePath("Logo 2.tiff"));
    EXPECT_EQ(second->picture.resourceID, 7);

    QImageReader reader(second->path);
    EXPECT_EQ(reader.format(), "tiff");
    EXPECT_EQ(reader.read().pixel(1, 1), QColor(Qt::blue).rgba());
    EXPECT_EQ(QImage(first->path).pixel(1, 1), QColor(Qt::red).rgba());
}

TEST(LegacyPictureSaving, KeepsUndecodablePicturesAsTheirData)
{
    QTemporaryDir folder;
    LegacyPicture undecodable;
    undecodable.pictData = "vector drawing";
    undecodable.resourceName = "Drawing";
    const std::optional<SavedLegacyPicture> saved =
        LegacyPictureSaving::saveImportedImageDictToUserOrvanePictureFolder(undecodable, folder.path());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->path, folder.filePath("Drawing.pict"));
    EXPECT_EQ(contentsOf(saved->path), QByteArray(512, '\0') + "vector drawing");

    EXPECT_FALSE(LegacyPictureSaving::saveImportedImageDictToUserOrvanePictureFolder(LegacyPicture(), folder.path()));
}

TEST(LegacyPictureSaving, NamesFromFilesStayInsideTheFolder)
{
    QTemporaryDir root;
    QDir(root.path()).mkdir("pictures");
    const QString folder = QDir(root.path()).filePath("pictures");
    const struct
    {
        const char *name;
        QString resourceName;
        QString fileName;
    } cases[] = {
        {"a path", "../../x", "_.._x.tiff"},
        {"a hidden name", ".profile", "profile.tiff"},
        {"a separator", "Sun/Moon", "Sun_Moon.tiff"},
        {"nothing", "", "Imported Picture.tiff"},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        const std::optional<SavedLegacyPicture> saved =
            LegacyPictureSaving::saveImportedImageDictToUserOrvanePictureFolder(picture(test.resourceName, Qt::red), folder);
        ASSERT_TRUE(saved);
        EXPECT_EQ(QFileInfo(saved->path).fileName(), test.fileName);
        EXPECT_EQ(QFileInfo(saved->path).absolutePath(), QFileInfo(folder).absoluteFilePath());
    }
    EXPECT_EQ(QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{"pictures"});
}

TEST(LegacyPictureSaving, NeverWritesOverWhatIsThere)
{
    QTemporaryDir folder;
    QFile existing(folder.filePath("Logo.tiff"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("someone else's");
    existing.close();
    // A dangling link counts as taken too: it must not be followed.
    ASSERT_TRUE(QFile::link(folder.filePath("elsewhere"), folder.filePath("Logo 2.tiff")));

    const std::optional<QString> path =
        LegacyPictureSaving::writeNewFile(folder.path(), "Logo", "tiff", "new");
    ASSERT_TRUE(path);
    EXPECT_EQ(*path, folder.filePath("Logo 3.tiff"));
    EXPECT_EQ(contentsOf(folder.filePath("Logo.tiff")), "someone else's");
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("elsewhere")));

    EXPECT_FALSE(LegacyPictureSaving::writeNewFile(folder.filePath("missing"), "Logo", "tiff", "new"));
}

TEST(LegacyPictureSaving, FoldersAreNumberedPastExistingOnes)
{
    QTemporaryDir base;
    QDir(base.path()).mkdir("Family");
    QFile file(QDir(base.path()).filePath("Family 2"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_EQ(LegacyPictureSaving::createUniqueFolder(base.path(), "Family"), QDir(base.path()).filePath("Family 3"));
    EXPECT_EQ(LegacyPictureSaving::createUniqueFolder(base.path(), "../Up"), QDir(base.path()).filePath("_Up"));
    EXPECT_FALSE(LegacyPictureSaving::createUniqueFolder(QDir(base.path()).filePath("missing"), "Family"));
    // A picture folder that could not be made is no folder, not the current one.
    EXPECT_FALSE(LegacyPictureSaving::createUniqueFolder(QString(), "Family"));
    EXPECT_FALSE(QFileInfo::exists("Family"));

    // A base given relative to the current folder, as the import tool may be.
    const QString current = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(base.path()));
    const std::optional<QString> relative = LegacyPictureSaving::createUniqueFolder("Family", "Kids");
    QDir::setCurrent(current);
    EXPECT_EQ(relative, QStringLiteral("Family/Kids"));
    EXPECT_TRUE(QFileInfo(QDir(base.path()).filePath("Family/Kids")).isDir());
}
