/*
 * Runs the web export program as a process of its own and judges it from outside, by its exit
 * code, the file names it prints and the files on disk. The fixture writes a small events file
 * into a temporary folder, arguments() builds a command line that is valid up to the options a
 * test adds, and exportWeb runs it. The tests expect exit code 0 for success, 1 when existing
 * files are not overwritten and 2 for bad arguments.
 */
#include "support/QStringPrinting.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct WebToolRun
{
    int exitCode;
    QStringList printed;
};

WebToolRun exportWeb(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(EXPORT_WEB_PATH), arguments);
    // Also false when the program could not be started. The limit is two minutes.
    EXPECT_TRUE(process.waitForFinished(120000));
    QStringList printed = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // Sorted as filesOnDisk sorts, so that the two lists compare whatever order the files were
    // written in.
    printed.sort();
    return {process.exitCode(), printed};
}

class ExportWebToolTest : public ::testing::Test
{
protected:
    ExportWebToolTest()
    {
        // The file is closed as the constructor ends, so its text is on disk before the program
        // reads it.
        QFile events(folder.filePath(QStringLiteral("events.txt")));
        EXPECT_TRUE(events.open(QIODevice::WriteOnly));
        // One event a line, with start, end and title parted by tabs: the first has dates alone,
        // the second runs from 19:00 to 21:00 on 14 February.
        events.write("20080103\t20080103\tNew year party\n200802141900\t200802142100\tDinner\n");
    }

    QStringList arguments(const QStringList &more) const
    {
        return QStringList{QStringLiteral("--events"), folder.filePath(QStringLiteral("events.txt")),
                           QStringLiteral("--from"),   QStringLiteral("2008-01"),
                           QStringLiteral("--months"), QStringLiteral("3"),
                           QStringLiteral("--out"),    site(QStringLiteral("index.html"))}
            + more;
    }
    // Without a name, the folder itself. The fixture doesn't create it, so if it exists the
    // program made it.
    QString site(const QString &name = {}) const { return folder.filePath(QStringLiteral("site/") + name); }
    QStringList filesOnDisk() const
    {
        QStringList files;
        // The loop has no step of its own: next() in the body moves it on.
        for (QDirIterator it(site(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
            files << QDir(site()).relativeFilePath(it.next());
        files.sort();
        return files;
    }

    QTemporaryDir folder;
};

} // namespace

TEST_F(ExportWebToolTest, PrintsExactlyTheFilesItWrote)
{
    const WebToolRun all = exportWeb(arguments({QStringLiteral("--range"), QStringLiteral("all"), QStringLiteral("--format"),
                                             QStringLiteral("gif")}));
    ASSERT_EQ(all.exitCode, 0);
    EXPECT_EQ(all.printed, filesOnDisk());
    // An index, three pages, each page's grid as a picture, the two arrows.
    EXPECT_EQ(all.printed.size(), 1 + 3 + 3 + 2);
    EXPECT_TRUE(all.printed.contains(QStringLiteral("index_images/index_200802_0.gif")));

    // Again without --force: the user is asked, says no, and nothing changes.
    const QDateTime written = QFileInfo(site(QStringLiteral("index.html"))).lastModified();
    const WebToolRun again = exportWeb(arguments({QStringLiteral("--range"), QStringLiteral("2-3")}));
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_EQ(QFileInfo(site(QStringLiteral("index.html"))).lastModified(), written);
    EXPECT_EQ(exportWeb(arguments({QStringLiteral("--range"), QStringLiteral("2-3"), QStringLiteral("--force")})).exitCode, 0);
}

TEST_F(ExportWebToolTest, BadArgumentsWriteNothing)
{
    // The export has three months, so the ranges fail by being reversed, by ending past 3 and by
    // starting below 1.
    const QStringList bad[] = {
        {QStringLiteral("--range"), QStringLiteral("3-2")},
        {QStringLiteral("--range"), QStringLiteral("2-9")},
        {QStringLiteral("--range"), QStringLiteral("0-1")},
        {QStringLiteral("--render"), QStringLiteral("flash")},
        {QStringLiteral("--format"), QStringLiteral("bmp")},
        {QStringLiteral("--optimize"), QStringLiteral("4")},
        {QStringLiteral("--link-type"), QStringLiteral("ftp")},
        {QStringLiteral("--frobnicate")},
    };
    for (const QStringList &extra : bad) {
        SCOPED_TRACE(extra.join(u' ').toStdString());
        EXPECT_EQ(exportWeb(arguments(extra)).exitCode, 2);
        // The cases share one folder, so a site left by one of them fails those after it too.
        EXPECT_FALSE(QDir(site()).exists());
    }
}
