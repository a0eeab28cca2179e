/*
 * Hands pictures to the shrinker and checks that each one reaches its final path with its pixels
 * intact, whatever the external tool does. A fake tool, steered through environment variables,
 * copies a chosen file, fails or hangs, and the last test runs the real tool when there is one.
 * Each test sets the environment first, then queues pictures, waits, and only then reads the final
 * files, because the work happens in other processes while the test goes on.
 */
#include "exchange/web/PictureShrinker.h"

#include "support/QStringPrinting.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

using namespace std::chrono_literals;

namespace {

// A picture with enough in it that compression matters.
QImage samplePicture(QColor color = Qt::darkCyan)
{
    // The checks convert the final file back to this format, since QImage counts pictures of
    // different formats as unequal.
    QImage picture(120, 80, QImage::Format_ARGB32);
    // A new QImage holds uninitialised memory, so without the fill the corners around the ellipse
    // would differ from run to run.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setBrush(color);
    painter.drawEllipse(10, 10, 100, 60);
    return picture;
}

// For Qt's PNG writer a lower quality means tighter compression, not lost detail: 0 gives the
// small files here and 100 the large ones, with the same pixels.
QString writePng(const QImage &picture, const QString &path, int quality)
{
    QImageWriter writer(path, "png");
    writer.setQuality(quality);
    EXPECT_TRUE(writer.write(picture)) << writer.errorString().toStdString();
    return path;
}

// The environment of the fake tool for one test.
class FakeToolEnvironment
{
public:
    // These variables belong to the whole process and a tool inherits them when it starts, so the
    // object must exist before the first shrink() and stay until the wait is over. Two of them
    // alive at once would overwrite each other.
    FakeToolEnvironment(const char *mode, const QString &result = {}, const QString &log = {}, const char *seconds = "")
    {
        qputenv("FAKE_CRUSH_MODE", mode);
        qputenv("FAKE_CRUSH_RESULT", result.toUtf8());
        qputenv("FAKE_CRUSH_LOG", log.toUtf8());
        qputenv("FAKE_CRUSH_SECONDS", seconds);
    }
    // Removes the variables instead of restoring earlier values, so that the next case or test
    // does not inherit this one's mode.
    ~FakeToolEnvironment()
    {
        for (const char *name : {"FAKE_CRUSH_MODE", "FAKE_CRUSH_RESULT", "FAKE_CRUSH_LOG", "FAKE_CRUSH_SECONDS"})
            qunsetenv(name);
    }
};

PictureShrinker::Options fakeTool(std::chrono::milliseconds limit = 20s, int threads = 2)
{
    return {QStringLiteral(FAKE_PNGCRUSH_PATH), limit, threads};
}

// How long the waits for the tools are let go on, in the tests that do not
// judge them: a bound that ends a wait is far short of it.
constexpr std::chrono::milliseconds LongWait = 60s;

// Waits with the long limit, so a test about a hanging tool ends through the tool's own limit and
// not through this one.
void waitAll(PictureShrinker &shrinker)
{
    shrinker.waitForAll(LongWait, [](int, int) { return true; });
}

// Each test gets a new fixture and so an empty folder, which is why the tests can reuse names such
// as "page_0.png". A shrinker made in a test body is destroyed before the folder is.
class PictureShrinkerTest : public ::testing::Test
{
protected:
    QString path(const QString &name) const { return folder.filePath(name); }
    // The picture as the export writes it before shrinking: large.
    QString unshrunk(const QString &name = QStringLiteral("tmp_page_0.png"))
    {
        return writePng(picture, path(name), 100);
    }

    QTemporaryDir folder;
    QImage picture = samplePicture();
};

} // namespace

TEST_F(PictureShrinkerTest, TheFinalPictureIsAlwaysThereWithItsPixelsAndNoLarger)
{
    // The same pixels packed tighter than unshrunk() packs them: the one result in the table that
    // should replace the written picture.
    const QString smaller = writePng(picture, path(QStringLiteral("smaller.png")), 0);
    const QString larger = path(QStringLiteral("larger.png"));
    {
        // Same pixels, more bytes: a picture padded with a text chunk.
        QImage padded = picture;
        // Text is stored beside the pixels, so the picture decodes the same. Written at quality
        // 100 like the unshrunk one, it is larger by that text.
        padded.setText(QStringLiteral("padding"), QString(100000, u'x'));
        writePng(padded, larger, 100);
    }
    // Red instead of dark cyan, and well compressed: its size alone would make it welcome, so only
    // a comparison of pixels can turn it down.
    const QString otherPixels = writePng(samplePicture(Qt::red), path(QStringLiteral("other.png")), 0);
    struct Case
    {
        const char *name;
        const char *mode;
        QString result;
        bool shrunk;
    };
    const Case cases[] = {
        {"succeeds", "copy", smaller, true},
        {"fails", "fail", {}, false},
        {"writes a larger file", "copy", larger, false},
        {"writes other pixels", "copy", otherPixels, false},
        {"writes no picture", "copy", path(QStringLiteral("missing.png")), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const FakeToolEnvironment environment(c.mode, c.result);
        const QString written = unshrunk();
        // Taken before shrinking, because the written file is expected to be gone afterwards.
        const qint64 writtenSize = QFileInfo(written).size();
        // Every case uses the same final name. The first leaves a small file there, so a later
        // case that failed to replace it would be caught by the size check.
        const QString final = path(QStringLiteral("page_0.png"));
        {
            // The inner block destroys the shrinker before the checks, so they see the folder as
            // it is after its destructor too.
            PictureShrinker shrinker(fakeTool());
            shrinker.shrink(written, final);
            waitAll(shrinker);
        }
        EXPECT_FALSE(QFileInfo::exists(written));
        EXPECT_EQ(QImage(final).convertToFormat(QImage::Format_ARGB32), picture);
        EXPECT_LE(QFileInfo(final).size(), writtenSize);
        // Together with the check above, a false `shrunk` leaves only equal sizes: the picture in
        // place is as large as the one written.
        EXPECT_EQ(QFileInfo(final).size() < writtenSize, c.shrunk);
        // Nothing of the tool's is left beside the picture.
        EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral("shrunk_*")}, QDir::Files), QStringList());
    }
}

TEST_F(PictureShrinkerTest, AToolThatHangsIsKilledAtItsLimitAndThePictureGoesInPlace)
{
    const FakeToolEnvironment environment("hang");
    const QString final = path(QStringLiteral("page_0.png"));
    QElapsedTimer clock;
    clock.start();
    PictureShrinker shrinker(fakeTool(300ms));
    shrinker.shrink(unshrunk(), final);
    waitAll(shrinker);
    // Both sides are milliseconds: 60000 / 2 allows 30 s for a tool limited to 300 ms, enough
    // slack for a busy machine and still far from the full wait.
    EXPECT_LT(clock.elapsed(), LongWait.count() / 2) << "the tool was left to the end of the wait";
    EXPECT_EQ(QImage(final).convertToFormat(QImage::Format_ARGB32), picture);
}

TEST_F(PictureShrinkerTest, TheWaitsEndAtItsLimitAndLeavesEveryPictureInPlace)
{
    const FakeToolEnvironment environment("hang");
    // One thread for three hanging tools: when the 400 ms are over, one picture is with its tool
    // and the others are still queued. Both kinds must end up in place.
    PictureShrinker shrinker(fakeTool(LongWait, 1));
    for (int i = 0; i < 3; ++i)
        shrinker.shrink(unshrunk(QStringLiteral("tmp_%1.png").arg(i)), path(QStringLiteral("%1.png").arg(i)));
    QElapsedTimer clock;
    clock.start();
    shrinker.waitForAll(400ms, [](int, int) { return true; });
    EXPECT_LT(clock.elapsed(), LongWait.count() / 2) << "the wait went on to the tools' own limit";
    // The shrinker is still alive here, so the wait itself has to have put the pictures in place,
    // not the destructor.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(QImage(path(QStringLiteral("%1.png").arg(i))).convertToFormat(QImage::Format_ARGB32), picture) << i;
}

TEST_F(PictureShrinkerTest, NoMoreToolsRunAtOnceThanThePoolAllows)
{
    const QString log = path(QStringLiteral("times.log"));
    const FakeToolEnvironment environment("copy", writePng(picture, path(QStringLiteral("smaller.png")), 0), log, "0.2");
    constexpr int Threads = 2;
    {
        PictureShrinker shrinker(fakeTool(20s, Threads));
        for (int i = 0; i < 6; ++i)
            shrinker.shrink(unshrunk(QStringLiteral("tmp_%1.png").arg(i)), path(QStringLiteral("%1.png").arg(i)));
        waitAll(shrinker);
    }
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    std::vector<std::pair<qint64, int>> changes;
    // A line is a word and a time: "start 500" becomes {500, 1}, and another word gives -1. The
    // empty piece after the last line break has no second part and is skipped.
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() == 2)
            changes.emplace_back(parts[1].toLongLong(), parts[0] == "start" ? 1 : -1);
    }
    // Six runs with a start and an end each. With a line missing, the count below would mean
    // nothing, so the test stops here.
    ASSERT_EQ(changes.size(), 12u);
    // An end and a start at the same instant count the end first.
    std::sort(changes.begin(), changes.end());
    // Sums the changes in order of time: +1, +1, -1, +1 gives 1, 2, 1, 2 running, and so a peak of
    // 2.
    int running = 0;
    int most = 0;
    for (const auto &change : changes) {
        running += change.second;
        most = std::max(most, running);
    }
    EXPECT_LE(most, Threads);
    // The peak must also be reached: a pool that ran its tools one after another would pass the
    // check above.
    EXPECT_EQ(most, Threads);
}

TEST_F(PictureShrinkerTest, TheRealToolShrinksWithoutChangingAPixel)
{
    const QString tool = PictureShrinker::defaultToolPath();
    if (tool.isEmpty())
        GTEST_SKIP() << "pngcrush is not installed";
    const QString written = unshrunk();
    const qint64 writtenSize = QFileInfo(written).size();
    const QString final = path(QStringLiteral("page_0.png"));
    PictureShrinker shrinker({tool, 60s, 1});
    shrinker.shrink(written, final);
    waitAll(shrinker);
    // Strictly smaller, because the written picture moved into place unchanged would have the
    // right pixels too and would hide a tool that achieved nothing.
    EXPECT_LT(QFileInfo(final).size(), writtenSize);
    EXPECT_EQ(QImage(final).convertToFormat(QImage::Format_ARGB32), picture);
}
