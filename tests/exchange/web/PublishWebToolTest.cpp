/*
 * Runs the export and publish programs as child processes against a WebDAV server and judges them
 * by exit status, printed lines, error text and what lies in the server's folder afterwards. The
 * fixture's constructor exports a small site before each test and keeps the printed file list,
 * which the expected counts and paths are built from. The tests then differ in the arguments they
 * add to a common publish command. Trust in the server's certificate is one of those additions, so
 * a test can leave it out.
 */
#include "support/QStringPrinting.h"
#include "support/WebDavServer.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

struct ToolRun
{
    int exitCode;
    QStringList printed;
    QString errors;
};

// Blocks until the tool ends, for at most two minutes. Empty lines are dropped from the standard
// output, so a final newline leaves no empty entry and last() is the tool's last printed line.
ToolRun run(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    process.start(tool, arguments);
    // An EXPECT, because GoogleTest's ASSERT macros return without a value and cannot stand in a
    // function that returns one.
    EXPECT_TRUE(process.waitForFinished(120000));
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts),
            QString::fromUtf8(process.readAllStandardError())};
}

// A three-month export made by export_web, its list of files, and a server.
class PublishWebToolTest : public ::testing::Test
{
protected:
    PublishWebToolTest()
    {
        EXPECT_TRUE(server.isRunning()) << server.errors().toStdString();
        write(QStringLiteral("events.txt"), "20080103\t20080103\tNew year party\n");
        // The password is followed by a newline, so the tool must not take the file's bytes as
        // they are.
        write(QStringLiteral("password"), QByteArray(WebDavServer::Password) + '\n');
        const ToolRun exported =
            run(QStringLiteral(EXPORT_WEB_PATH),
                {QStringLiteral("--events"), path(QStringLiteral("events.txt")), QStringLiteral("--from"), QStringLiteral("2008-01"),
                 QStringLiteral("--months"), QStringLiteral("3"), QStringLiteral("--range"), QStringLiteral("all"),
                 QStringLiteral("--no-shrink"), QStringLiteral("--out"), path(QStringLiteral("site/index.html"))});
        EXPECT_EQ(exported.exitCode, 0) << exported.errors.toStdString();
        // One file to a line, relative to the site folder: the tests put the destination folder in
        // front to get the path on the server.
        exportedFiles = exported.printed;
        write(QStringLiteral("files.txt"), exportedFiles.join(u'\n').toUtf8());
    }

    QString path(const QString &name) const { return folder.filePath(name); }
    void write(const QString &name, const QByteArray &data) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    }
    // The added arguments follow the common ones. The password is read from the file in each run,
    // so a test changes the credentials by writing that file anew.
    ToolRun publish(const QStringList &more) const
    {
        return run(QStringLiteral(PUBLISH_WEB_PATH),
                   QStringList{QStringLiteral("--export"), path(QStringLiteral("site/index.html")), QStringLiteral("--url"),
                               server.address(), QStringLiteral("--user"), QString::fromLatin1(WebDavServer::User),
                               QStringLiteral("--password-file"), path(QStringLiteral("password"))} +
                       more);
    }
    QStringList trusted(const QStringList &more) const { return QStringList{QStringLiteral("--ca-file"), server.certificate()} + more; }

    QTemporaryDir folder;
    WebDavServer server;
    QStringList exportedFiles;
};

TEST_F(PublishWebToolTest, PublishesTheListedFilesAndTellsEachOne)
{
    const ToolRun published = publish(trusted({QStringLiteral("--dest"), QStringLiteral("Calendar/2008"), QStringLiteral("--files"),
                                               path(QStringLiteral("files.txt"))}));
    ASSERT_EQ(published.exitCode, 0) << published.errors.toStdString();
    EXPECT_EQ(published.printed.last(), QStringLiteral("uploaded %1, failed 0").arg(exportedFiles.size()));
    // The filter also matches the summary line, hence one more than the files: five files would
    // give six lines.
    EXPECT_EQ(published.printed.filter(QStringLiteral("uploaded ")).size(), exportedFiles.size() + 1);
    QStringList expected;
    for (const QString &file : exportedFiles)
        expected << QStringLiteral("Calendar/2008/") + file;
    expected.sort();
    // Comparing the whole list also shows that nothing else was left on the server.
    EXPECT_EQ(server.files(), expected);

    EXPECT_EQ(publish(trusted({QStringLiteral("--check")})).exitCode, 0);
}

TEST_F(PublishWebToolTest, ExitStatusTellsFailuresRefusalsAndCredentials)
{
    // A folder that bears the page's name stands in the way of its upload, so this one file fails
    // while the others go through.
    ASSERT_TRUE(QDir(server.root()).mkpath(QStringLiteral("site/index.html")));
    // No list of files is given here, and still the whole export is counted: with five files the
    // summary reads "uploaded 4, failed 1".
    const ToolRun oneFailed = publish(trusted({QStringLiteral("--dest"), QStringLiteral("site")}));
    EXPECT_EQ(oneFailed.exitCode, 1);
    EXPECT_EQ(oneFailed.printed.last(), QStringLiteral("uploaded %1, failed 1").arg(exportedFiles.size() - 1));
    EXPECT_TRUE(oneFailed.printed.contains(QStringLiteral("failed index.html")));
    EXPECT_TRUE(oneFailed.errors.contains(QStringLiteral("uploading “index.html”"))) << oneFailed.errors.toStdString();

    EXPECT_EQ(publish(trusted({QStringLiteral("--dest"), QStringLiteral("../up")})).exitCode, 2);
    EXPECT_EQ(publish(trusted({QStringLiteral("--dest")})).exitCode, 2);
    // The certificate is left out on purpose. A server that is not trusted gives status 1, so
    // status 2 shows that the timeout was refused first.
    EXPECT_EQ(publish({QStringLiteral("--dest"), QStringLiteral("x"), QStringLiteral("--timeout"), QStringLiteral("0")}).exitCode, 2);
    // Plain http only to this machine: another name is refused before any lookup.
    ToolRun plain = run(QStringLiteral(PUBLISH_WEB_PATH),
                        {QStringLiteral("--export"), path(QStringLiteral("site/index.html")), QStringLiteral("--url"),
                         QStringLiteral("http://calendar.example.invalid/"), QStringLiteral("--user"), QStringLiteral("u"),
                         QStringLiteral("--password-file"), path(QStringLiteral("password")), QStringLiteral("--dest"),
                         QStringLiteral("x")});
    EXPECT_EQ(plain.exitCode, 2);
    EXPECT_TRUE(plain.errors.contains(QStringLiteral("https"))) << plain.errors.toStdString();

    // A password no other message holds: Qt's own warnings say "wrong" too.
    write(QStringLiteral("password"), "Sesame-7f3e\n");
    const ToolRun wrong = publish(trusted({QStringLiteral("--check")}));
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_FALSE(wrong.errors.contains(QStringLiteral("Sesame-7f3e"))) << wrong.errors.toStdString();
    EXPECT_EQ(publish(trusted({QStringLiteral("--dest"), QStringLiteral("other")})).exitCode, 2);
    // Refused credentials must not even leave an empty destination folder behind.
    EXPECT_FALSE(QDir(server.root()).exists(QStringLiteral("other")));
}

TEST_F(PublishWebToolTest, ASelfSignedServerIsRefusedWithoutItsCertificate)
{
    const ToolRun refused = publish({QStringLiteral("--check")});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.errors.contains(QStringLiteral("certificate"), Qt::CaseInsensitive)) << refused.errors.toStdString();
}

} // namespace
