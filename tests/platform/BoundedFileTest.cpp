#include "platform/files/BoundedFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <optional>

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
        {"a device that claims no size and never ends", QStringLiteral("/dev/zero"), std::nullopt},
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

} // namespace
