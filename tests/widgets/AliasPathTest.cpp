/*
 * Builds real symbolic links in a temporary folder and checks how paths are resolved through them.
 * One test covers links that lead somewhere and paths that are no links; the other covers links
 * that end nowhere or in a circle. Both compare resolveAliasPath(), which also says how the
 * resolution went, with pathFromAliasPath(), which answers a path alone.
 */
#include "widgets/files/AliasPath.h"

#include "support/LogCapture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
struct AliasFolder
{
    QTemporaryDir dir;
    QString path(const QString &name) const { return dir.filePath(name); }
    void makeFile(const QString &name) const
    {
        QFile file(path(name));
        // A failed ASSERT leaves only this helper, not the test that called it, and it needs a
        // function returning void.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    void makeLink(const QString &target, const QString &name) const
    {
        ASSERT_TRUE(QFile::link(target, path(name)));
    }
};
} // namespace

TEST(AliasPathTest, ResolvesLinksAndChainsAndAnswersOtherPathsAsGiven)
{
    AliasFolder folder;
    ASSERT_TRUE(folder.dir.isValid());
    folder.makeFile("photo.png");
    ASSERT_TRUE(QDir(folder.dir.path()).mkdir("pictures"));
    folder.makeLink(folder.path("photo.png"), "absolute");
    // The target is stored as written, so a bare name is looked up from the link's own folder.
    // "chain" takes two steps: chain, relative, photo.png.
    folder.makeLink("photo.png", "relative");
    folder.makeLink("relative", "chain");
    folder.makeLink("pictures", "folder link");
    const QString real = QFileInfo(folder.path("photo.png")).absoluteFilePath();

    struct Case
    {
        QString path;
        QString expected;
        AliasResolution resolution;
    };
    const Case cases[] = {
        {folder.path("photo.png"), folder.path("photo.png"), AliasResolution::NotAnAlias},
        {folder.path("absolute"), real, AliasResolution::Resolved},
        {folder.path("relative"), real, AliasResolution::Resolved},
        {folder.path("chain"), real, AliasResolution::Resolved},
        {folder.path("folder link"), QFileInfo(folder.path("pictures")).absoluteFilePath(), AliasResolution::Resolved},
        {folder.path("nothing here"), folder.path("nothing here"), AliasResolution::NotAnAlias},
        {QString(), QString(), AliasResolution::NotAnAlias},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const ResolvedAliasPath resolved = resolveAliasPath(c.path);
        EXPECT_EQ(resolved.resolution, c.resolution);
        EXPECT_EQ(resolved.path, c.expected);
        EXPECT_EQ(pathFromAliasPath(c.path), c.expected);
    }
}

TEST(AliasPathTest, BrokenLinksAndLoopsAnswerThePathAndSayWhy)
{
    AliasFolder folder;
    folder.makeLink(folder.path("gone.png"), "dangling");
    folder.makeLink("dangling", "to dangling");
    // A link can be made before its target exists, which is what lets these two point at each
    // other.
    folder.makeLink("loop b", "loop a");
    folder.makeLink("loop a", "loop b");

    for (const char *name : {"dangling", "to dangling", "loop a"}) {
        SCOPED_TRACE(name);
        // A new capture for each name, spanning both calls below: together they must log exactly
        // one "is broken" line, and it must be the first line logged.
        const LogCapture log;
        const ResolvedAliasPath resolved = resolveAliasPath(folder.path(name));
        EXPECT_EQ(resolved.resolution, AliasResolution::Broken);
        EXPECT_EQ(pathFromAliasPath(folder.path(name)), folder.path(name));
        ASSERT_EQ(log.linesContaining(QStringLiteral("is broken")).size(), 1);
        EXPECT_TRUE(log.lines().constFirst().contains(folder.path(name)));
    }
    // The missing target is the end of the chain, gone.png, and not the intermediate link
    // "dangling", which does exist.
    EXPECT_EQ(resolveAliasPath(folder.path("to dangling")).missingTarget, folder.path("gone.png"));
}
