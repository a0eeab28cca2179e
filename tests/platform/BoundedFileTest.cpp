#include "platform/files/BoundedFile.h"

#include "support/BoundedRun.h"

#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <optional>

#include <cstring>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

constexpr qint64 Largest = 1024;

// Read as at its size, one byte past which tells a file that grew or a
// device that claims no size: what is read must not depend on the claim.
TEST(BoundedFile, ReadsWholeFilesUpToTheLargestWhateverTheirSizeClaims)
{
    QTemporaryDir folder;
    const auto written = [&folder](const char *name, qint64 size) {
        const QString path = folder.filePath(QString::fromLatin1(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(size, 'x'));
        return path;
    };
    struct Case
    {
        const char *name;
        QString path;
        std::optional<qint64> readSize;
    };
    const QList<Case> cases{
        {"a file under the largest", written("under", 100), 100},
        {"a file of the largest", written("largest", Largest), Largest},
        {"a file over the largest", written("over", Largest + 1), std::nullopt},
        {"an empty file", written("empty", 0), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::variant<QByteArray, QString> read = BoundedFile::read(c.path, Largest);
        if (c.readSize) {
            ASSERT_TRUE(std::holds_alternative<QByteArray>(read));
            EXPECT_EQ(std::get<QByteArray>(read).size(), *c.readSize);
        } else {
            ASSERT_TRUE(std::holds_alternative<QString>(read));
            EXPECT_TRUE(std::get<QString>(read).startsWith(QStringLiteral("larger than")));
        }
    }
}

// What is not a regular file is refused before it is read, at once: a pipe
// nobody writes to would hold the reader for ever, a device may never end.
// A link is followed for a file the user chose, refused inside a package.
TEST(BoundedFile, TakesOnlyRegularFilesAndRefusesTheRestAtOnce)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("file"));
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::WriteOnly));
    written.write("text");
    written.close();
    const QString pipe = folder.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString link = folder.filePath(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(file, link));
    const QString socketPath = folder.filePath(QStringLiteral("socket"));
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, QFile::encodeName(socketPath).constData(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(socket, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    struct Case
    {
        const char *name;
        QString path;
        BoundedFile::Links links;
        const char *refusal; // none: read
    };
    const Case cases[] = {
        {"a pipe", pipe, BoundedFile::Links::Followed, "a pipe"},
        {"a device that never ends", QStringLiteral("/dev/zero"), BoundedFile::Links::Followed, "a device"},
        {"a socket", socketPath, BoundedFile::Links::Followed, "a socket"},
        {"a folder", folder.path(), BoundedFile::Links::Followed, "a folder"},
        {"a missing file", folder.filePath(QStringLiteral("missing")), BoundedFile::Links::Followed, "No such file"},
        {"a link refused", link, BoundedFile::Links::Refused, "a link"},
        {"a link followed", link, BoundedFile::Links::Followed, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const bool ended = endsWithin(std::chrono::seconds(5), [path = c.path, links = c.links, refusal = c.refusal] {
            const std::variant<QByteArray, QString> read = BoundedFile::read(path, Largest, links);
            if (refusal) {
                ASSERT_TRUE(std::holds_alternative<QString>(read));
                EXPECT_TRUE(std::get<QString>(read).startsWith(QLatin1String(refusal))) << std::get<QString>(read).toStdString();
            } else {
                ASSERT_TRUE(std::holds_alternative<QByteArray>(read)) << std::get<QString>(read).toStdString();
                EXPECT_EQ(std::get<QByteArray>(read), "text");
            }
        });
        EXPECT_TRUE(ended) << "the reading waited";
    }
    // Let a reader left waiting in the pipe go.
    const int writer = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0)
        ::close(writer);
    ::close(socket);
}

TEST(BoundedFile, ReadsAFileThatClaimsNoSizeToItsEnd)
{
    QFile claimsNone(QStringLiteral("/proc/self/status"));
    ASSERT_TRUE(claimsNone.open(QIODevice::ReadOnly));
    ASSERT_EQ(claimsNone.size(), 0);
    const std::variant<QByteArray, QString> read = BoundedFile::read(claimsNone.fileName(), 64 * Largest);
    ASSERT_TRUE(std::holds_alternative<QByteArray>(read));
    EXPECT_TRUE(std::get<QByteArray>(read).startsWith("Name:"));
    EXPECT_TRUE(std::get<QByteArray>(read).endsWith('\n'));
}

// The limit is a refusal, not a buffer: a small file read under a large
// limit holds memory for what it has, not for the limit.
TEST(BoundedFile, ASmallFileHoldsMemoryForWhatItHas)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("small"));
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::WriteOnly));
    written.write(QByteArray(1000, 'x'));
    written.close();
    constexpr qint64 Limit = 64 * 1024 * 1024;

    const std::variant<QByteArray, QString> read = BoundedFile::read(path, Limit);
    ASSERT_TRUE(std::holds_alternative<QByteArray>(read));
    EXPECT_LT(std::get<QByteArray>(read).capacity(), 4096);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    ASSERT_EQ(file.read(10).size(), 10);
    const QByteArray rest = BoundedFile::readAtMost(file, Limit);
    EXPECT_EQ(rest.size(), 990);
    EXPECT_LT(rest.capacity(), 4096);
}

// The bytes this process has read so far, whatever read them.
qint64 bytesReadByProcess()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : io.readAll().split('\n'))
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}

// Cancel reaches the reading of a large file: once it is asked to stop,
// the rest of the file is not read, and the reading is refused, not taken
// for the file.
TEST(BoundedFile, AStopRequestEndsTheReadingBeforeTheRestIsRead)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("large"));
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::WriteOnly));
    constexpr qint64 Size = qint64(32) << 20;
    ASSERT_TRUE(written.resize(Size));
    written.close();

    const std::atomic_bool stop = true;
    const qint64 before = bytesReadByProcess();
    const std::variant<QByteArray, QString> read = BoundedFile::read(path, Size, BoundedFile::Links::Followed, &stop);
    const qint64 spent = bytesReadByProcess() - before;
    ASSERT_TRUE(std::holds_alternative<QString>(read));
    EXPECT_EQ(std::get<QString>(read), QStringLiteral("stopped"));
    ASSERT_GE(before, 0);
    EXPECT_LT(spent, Size / 4) << "the file was read after the stop request";

    const std::atomic_bool go = false;
    const std::variant<QByteArray, QString> whole = BoundedFile::read(path, Size, BoundedFile::Links::Followed, &go);
    ASSERT_TRUE(std::holds_alternative<QByteArray>(whole));
    EXPECT_EQ(std::get<QByteArray>(whole).size(), Size);
}

} // namespace
