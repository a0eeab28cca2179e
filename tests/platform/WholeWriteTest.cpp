#include "platform/files/FolderHandle.h"
#include "platform/files/FolderSaveFile.h"
#include "platform/files/WholeWrite.h"
#include "platform/plist/PropertyList.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>

#include <gtest/gtest.h>

namespace {

const QString FileTooLarge = QString::fromLocal8Bit(std::strerror(EFBIG));

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

// A disk that fills while a file is saved: whether the write crossing the
// limit is one large write, or the last small part still held in the file's
// buffer at the commit, nothing is put in place and the system's reason is
// told; the file saved before stays whole.
TEST(WholeWrite, AFileCutShortIsNeverPutInPlaceAndTellsTheSystemsReason)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("saved"));
    {
        QFile before(path);
        ASSERT_TRUE(before.open(QIODevice::WriteOnly));
        before.write("the copy saved before");
    }
    const std::shared_ptr<const FolderHandle> held =
        std::get<std::shared_ptr<const FolderHandle>>(FolderHandle::open(folder.path()));
    constexpr qint64 Limit = 20000;
    const struct
    {
        const char *name;
        qint64 total;
        qint64 piece;
    } cases[] = {
        {"one write over the limit", 3 * Limit, 3 * Limit},
        {"small writes whose last part is held at the commit", Limit + 1000, 100},
    };
    for (const auto &example : cases) {
        SCOPED_TRACE(example.name);
        const FileSizeLimit full(Limit);
        FolderSaveFile file(*held, QStringLiteral("saved"));
        QString reason;
        ASSERT_TRUE(file.open(&reason));
        bool written = true;
        for (qint64 at = 0; written && at < example.total; at += example.piece)
            written = WholeWrite::write(file.file(), QByteArray(example.piece, 'x'));
        const bool committed = written && file.commit(&reason);
        EXPECT_FALSE(committed);
        EXPECT_EQ(written ? reason : file.file().errorString(), FileTooLarge);
        EXPECT_EQ(contentsOf(path), "the copy saved before");
    }
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("saved")})
        << "what was being written is gone";
    const FileSizeLimit full(100);
    PropertyListError error;
    EXPECT_FALSE(PropertyList::writeFile(QVariantMap{{QStringLiteral("text"), QString(Limit, u'x')}}, path, &error));
    EXPECT_TRUE(error.toString().contains(FileTooLarge)) << error.toString().toStdString();
    EXPECT_EQ(contentsOf(path), "the copy saved before");
}

} // namespace
