/*
 * Checks the sizes reported for a file's content and the copying of that content between two open
 * files. A file is expected to have one fork, its data, and a resource fork of size zero. The
 * copying tests use the caller's own buffer and QFile objects, and read the destination back to
 * see what really reached it.
 */
#include "widgets/files/FileManager.h"

#include "FileManagerFixture.h"

#include <vector>

using FileManagerForksTest = FileManagerFixture;

TEST_F(FileManagerForksTest, SizesCountTheContentAndNoResourceFork)
{
    const QString file = write("notes.txt", QByteArray(10'000, 'n'));
    quint64 data = 0;
    // Starts at 99 so that the zero expected below must have been written.
    quint64 resource = 99;
    ASSERT_EQ(FSGetForkSizes(file, &data, &resource), FSResult::NoError);
    EXPECT_EQ(data, 10'000u);
    EXPECT_EQ(resource, 0u);

    quint64 logical = 0;
    quint64 physical = 0;
    int forks = 0;
    ASSERT_EQ(FSGetTotalForkSizes(file, &logical, &physical, &forks), FSResult::NoError);
    EXPECT_EQ(logical, 10'000u);
    EXPECT_GE(physical, 10'000u);
    EXPECT_EQ(forks, 1);

    EXPECT_EQ(FSGetForkSizes(m_dir.path(), &data, nullptr), FSResult::NotAFile);
    EXPECT_EQ(FSGetForkSizes(path("missing"), &data, nullptr), FSResult::FileNotFound);
    // For a folder the total is a success with no forks, while FSGetForkSizes() above refuses it
    // and leaves data at its earlier value.
    ASSERT_EQ(FSGetTotalForkSizes(m_dir.path(), &logical, nullptr, &forks), FSResult::NoError);
    EXPECT_EQ(forks, 0);
    EXPECT_EQ(data, 10'000u);
}

TEST_F(FileManagerForksTest, CopiesTheWholeContentOverWhateverWasThere)
{
    QByteArray content(10'001, Qt::Uninitialized);
    for (int i = 0; i < content.size(); ++i)
        content[i] = char(i * 7);
    const QString source = write("source", content);
    // The 10,001 bytes make 100 full buffers and one byte over at 100, two and a part at 4095, two
    // and one byte at 5000, and less than one at 20,000.
    for (const qint64 bufferSize : {100, 4095, 5000, 20'000}) {
        SCOPED_TRACE(bufferSize);
        const QString destination = write("destination", QByteArray(30'000, 'x'));
        QFile in(source);
        QFile out(destination);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        // ReadWrite does not empty the file as WriteOnly would, so the copy starts over 30,000 old
        // bytes and the last 19,999 have to be cut off.
        ASSERT_TRUE(out.open(QIODevice::ReadWrite));
        in.seek(500); // rewound first
        std::vector<char> buffer(size_t(bufferSize), 0);
        ASSERT_EQ(FSCopyFork(in, out, buffer.data(), bufferSize), FSResult::NoError);
        // Closing writes out what QFile still buffers before the file is read back by its path.
        out.close();
        EXPECT_EQ(read(destination), content);
    }
}

TEST_F(FileManagerForksTest, CopyingNeedsABufferAndOpenFiles)
{
    const QString source = write("source");
    const QString destination = write("destination", "kept");
    QFile in(source);
    QFile out(destination);
    char buffer[64];
    EXPECT_EQ(FSCopyFork(in, out, buffer, sizeof buffer), FSResult::ParameterError); // neither open
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_EQ(FSCopyFork(in, out, buffer, sizeof buffer), FSResult::ParameterError); // not for writing
    out.close();
    ASSERT_TRUE(out.open(QIODevice::ReadWrite));
    EXPECT_EQ(FSCopyFork(in, out, nullptr, sizeof buffer), FSResult::ParameterError);
    EXPECT_EQ(FSCopyFork(in, out, buffer, 0), FSResult::ParameterError);
    out.close();
    EXPECT_EQ(read(destination), "kept");
}
