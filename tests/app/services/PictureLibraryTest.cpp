/*
 * Checks the way of a library picture: copied from the shipped folder into the user's, listed with
 * a thumbnail in the browser, dragged out as a file and dropped on a calendar page as an element.
 * The install tests compare sorted lists of relative paths and the report's counts of copied and
 * skipped entries. The browser tests load in the background, so they wait for the loading to end
 * before they read the list. Temporary folders take the writing, and the shipped library is only
 * read.
 */
#include "app/pictures/PictureBrowser.h"
#include "app/pictures/PictureLibraryInstall.h"
#include "app/pictures/PictureThumbnails.h"
#include "support/CalendarDocumentFixture.h"
#include "support/FileSizeLimit.h"
#include "support/LogCapture.h"
#include "support/Polling.h"
#include "support/QuietWindowHost.h"
#include "support/SanitizerAllowance.h"

#include "editing/CalendarView.h"
#include "editing/DisplayItemController.h"
#include "editing/OVScrollView.h"
#include "editing/window/CalendarWindow.h"
#include "elements/items/DisplayItem.h"
#include "model/CalendarImage.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// The library as the build drew it, as the program finds it beside itself.
const QString Library = QStringLiteral(ORVANE_PICTURE_LIBRARY);

// Paths are relative to the folder, so the lists of two folders can be compared directly. Links to
// folders are not entered, as the iterator is not told to follow them.
QStringList filesBelow(const QString &folder)
{
    QStringList files;
    // System adds dangling links, which Files alone passes over.
    QDirIterator entries(folder, QDir::Files | QDir::System, QDirIterator::Subdirectories);
    while (entries.hasNext())
        files << QDir(folder).relativeFilePath(entries.next());
    // The iterator promises no order; callers compare whole lists and rely on which path is first,
    // second and last.
    files.sort();
    return files;
}

// Makes the missing parent folders first. A failed ASSERT here leaves only this helper: the test
// that called it records the failure and runs on.
void writeFile(const QString &path, const QByteArray &contents)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

// A file that cannot be opened reads as empty, just as an empty file does, so compare with
// contents that are not empty.
QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(PictureLibraryInstall, CopiesTheShippedPicturesIntoAnEmptyFolderOnAWorkerThread)
{
    const QStringList shipped = filesBelow(Library);
    ASSERT_GE(shipped.size(), 6);
    for (const QString &picture : shipped)
        EXPECT_FALSE(QImage(Library + QLatin1Char('/') + picture).isNull()) << picture.toStdString();

    QTemporaryDir destination;
    // Calling result() blocks until the worker is done, so the folder can be looked at right
    // after.
    const PictureLibraryInstall::Report report = PictureLibraryInstall::start(Library, destination.path()).result();
    EXPECT_EQ(report.copied, shipped.size());
    EXPECT_EQ(report.skipped, 0);
    EXPECT_EQ(filesBelow(destination.path()), shipped);
    const QFileInfo copied(QDir(destination.path()).filePath(shipped.first()));
    EXPECT_TRUE(copied.isWritable()) << "the user's own file now";
    // Every name is taken by now, and a taken name is not written again.
    EXPECT_EQ(PictureLibraryInstall::copy(Library, destination.path()).copied, 0) << "a second copy adds nothing";
}

// A library picture fills a page-wide frame (8 inches) at 300 dots per
// inch, as a JPEG, and the eight of them stay small enough to ship.
TEST(PictureLibraryInstall, TheShippedPicturesArePrintSizedJpegs)
{
    const QStringList shipped = filesBelow(Library);
    ASSERT_EQ(shipped.size(), 8);
    qint64 bytes = 0;
    for (const QString &picture : shipped) {
        SCOPED_TRACE(picture.toStdString());
        QImageReader reader(QDir(Library).filePath(picture));
        EXPECT_EQ(reader.format(), "jpeg");
        // Asks the reader for the size without decoding the whole picture.
        const QSize size = reader.size();
        // 8 inches at 300 dots are 2400 dots. The longer side counts, so an upright picture passes
        // as well.
        EXPECT_GE(std::max(size.width(), size.height()), 2400);
        bytes += QFileInfo(reader.fileName()).size();
    }
    // 4 MiB for eight pictures comes to 512 KiB apiece on average.
    EXPECT_LT(bytes, 4 * 1024 * 1024);
}

TEST(PictureLibraryInstall, KeepsTheUsersFilesAndNeverFollowsALink)
{
    const QStringList shipped = filesBelow(Library);
    const QString kept = shipped.first();
    // The first part of the path is the top folder: "Sea/boat.jpg" gives "Sea".
    const QString folderOfOthers = shipped.last().section(QLatin1Char('/'), 0, 0);
    // The two must differ: writing the kept file makes its folder, and a link could not then be
    // put in that folder's place.
    ASSERT_NE(kept.section(QLatin1Char('/'), 0, 0), folderOfOthers);

    QTemporaryDir destination;
    QTemporaryDir elsewhere;
    const QDir into(destination.path());
    writeFile(into.filePath(kept), "the user's own picture");
    // A folder of the library that is a link elsewhere, and a file that is a dangling link.
    ASSERT_TRUE(QFile::link(elsewhere.path(), into.filePath(folderOfOthers)));
    // Second in the sorted list and checked to share the kept file's folder, which exists by now
    // and so can take the link.
    const QString dangling = shipped.at(1);
    ASSERT_EQ(dangling.section(QLatin1Char('/'), 0, 0), kept.section(QLatin1Char('/'), 0, 0));
    // The target does not exist. Opening this link for writing would create planted.png in the
    // other folder, which the check for emptiness below would catch.
    ASSERT_TRUE(QFile::link(elsewhere.filePath(QStringLiteral("planted.png")), into.filePath(dangling)));

    const LogCapture log;
    const PictureLibraryInstall::Report report = PictureLibraryInstall::copy(Library, destination.path());
    EXPECT_EQ(contentsOf(into.filePath(kept)), QByteArray("the user's own picture"));
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System))
        << "nothing written through a link";
    // The kept file, the dangling link and the linked folder, which counts as one entry.
    EXPECT_EQ(report.skipped, 3);
    EXPECT_EQ(log.linesContaining(QStringLiteral("left out")).size(), 3);
    // Only the kept file's folder receives copies, less the two names already taken there: of five
    // pictures, three would be copied.
    EXPECT_EQ(report.copied, shipped.filter(kept.section(QLatin1Char('/'), 0, 0) + QLatin1Char('/')).size() - 2);
}

TEST(PictureLibraryInstall, StopsAtItsLimitsAndLeavesNothingWhereItCannotWrite)
{
    QTemporaryDir source;
    // Five files beyond the limit, numbered with leading zeros, so 7 becomes p0007.png. A single
    // "x" is no picture, yet it is copied: the copy does not judge contents.
    for (int i = 0; i < PictureLibraryInstall::MaxFiles + 5; ++i)
        writeFile(QDir(source.path()).filePath(QStringLiteral("p%1.png").arg(i, 4, 10, QLatin1Char('0'))), "x");
    QTemporaryDir destination;
    LogCapture log;
    PictureLibraryInstall::Report report = PictureLibraryInstall::copy(source.path(), destination.path());
    EXPECT_EQ(report.copied, PictureLibraryInstall::MaxFiles);
    EXPECT_EQ(report.skipped, 5);

    // A full disk, as a limit on the size of files this process may write:
    // each copy fails, is logged, and leaves nothing behind.
    QTemporaryDir full;
    {
        // 100 bytes is far less than any shipped picture needs, so a copy breaks off midway. The
        // block ends the limit before the results are checked.
        const FileSizeLimit diskFull(100);
        report = PictureLibraryInstall::copy(Library, full.path());
    }
    EXPECT_EQ(report.copied, 0);
    EXPECT_EQ(report.skipped, filesBelow(Library).size());
    EXPECT_EQ(log.linesContaining(QStringLiteral("cannot be written")).size(), filesBelow(Library).size());
    // A copy cut short must be removed again, or its first bytes would stay under the picture's
    // name and block a later copy.
    EXPECT_TRUE(filesBelow(full.path()).isEmpty()) << filesBelow(full.path()).join(u' ').toStdString();
}

TEST(PictureBrowser, ShowsTheLibrarysThumbnailsAndDragsThemOutAsFiles)
{
    QTemporaryDir folder;
    PictureLibraryInstall::copy(Library, folder.path());
    writeFile(QDir(folder.path()).filePath(QStringLiteral("notes.txt")), "not a picture");
    // The name makes it a candidate and the contents cannot be decoded, so it is listed without a
    // thumbnail. The escape ends after 89, as P is no hexadecimal digit.
    writeFile(QDir(folder.path()).filePath(QStringLiteral("damaged.png")), "\x89PNG broken");
    // Followed, this link would list the pictures of that folder twice.
    QFile::link(QDir(folder.path()).filePath(QStringLiteral("Patterns")), QDir(folder.path()).filePath(QStringLiteral("again")));

    PictureBrowser browser({folder.path()});
    // Connected before the browser is shown, or an early signal would be missed.
    QSignalSpy loaded(&browser, &PictureBrowser::thumbnailsLoaded);
    browser.showBrowser();
    // wait() only sees a signal that comes after it is called; the count covers one that came
    // before.
    ASSERT_TRUE(loaded.wait(10000) || loaded.size() == 1);
    PictureThumbnailList &list = browser.list();
    const int shipped = int(filesBelow(Library).size());
    ASSERT_EQ(list.count(), shipped + 1) << "the pictures and the damaged one; no text, no links";
    int withThumbnail = 0;
    for (int row = 0; row < list.count(); ++row)
        withThumbnail += list.item(row)->icon().isNull() ? 0 : 1;
    // The one row left over is the damaged picture.
    EXPECT_EQ(withThumbnail, shipped);
    // Each cell holds a whole thumbnail and its name, though the names were
    // listed before any thumbnail arrived.
    QApplication::processEvents();
    for (int row = 0; row < list.count(); ++row) {
        const QRect cell = list.visualItemRect(list.item(row));
        EXPECT_GE(cell.height(), PictureThumbnails::Extent + list.fontMetrics().height()) << row;
        EXPECT_GE(cell.width(), PictureThumbnails::Extent) << row;
    }
    EXPECT_LE(PictureThumbnails::thumbnail(QDir(folder.path()).filePath(filesBelow(folder.path()).first())).width(),
              PictureThumbnails::Extent);

    // The caller owns the data that mimeData() makes, hence the pointer that deletes it.
    const std::unique_ptr<QMimeData> drag(list.mimeData({list.item(0), list.item(1)}));
    ASSERT_TRUE(drag->hasUrls());
    EXPECT_EQ(drag->urls().size(), 2);
    for (const QUrl &url : drag->urls()) {
        EXPECT_TRUE(url.isLocalFile());
        EXPECT_TRUE(QFileInfo(url.toLocalFile()).isFile());
    }
    EXPECT_TRUE(list.dragEnabled());

    // Hidden, a reload waits; toggled, it hides and shows.
    browser.toggle();
    EXPECT_FALSE(browser.isVisible());
    // Written while the browser is hidden, so a reload that did not wait would show up as one more
    // row.
    writeFile(QDir(folder.path()).filePath(QStringLiteral("new.png")), {});
    browser.reloadIfVisible();
    EXPECT_FALSE(browser.isLoading());
    EXPECT_EQ(list.count(), shipped + 1);
    browser.toggle();
    loaded.clear();
    browser.reloadIfVisible();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !browser.isLoading(); }, 10000));
    // Now ten with the eight shipped pictures: those, the damaged one and new.png, which is listed
    // although it is empty.
    EXPECT_EQ(list.count(), shipped + 2);
}

// The folders are looked through off the main thread, which a tree of tens
// of thousands of empty folders leaves free; the look ends at its bounds of
// entries and depth, with what it found by then.
TEST(PictureBrowser, LooksThroughFoldersOffTheMainThreadWithinItsBounds)
{
    // In memory where the system offers a folder there: so many folders on
    // a busy disk would take the test long to make and remove.
    const QString memory = QStringLiteral("/dev/shm");
    // QTemporaryDir replaces the six X with letters of its own, so runs side by side do not meet.
    QTemporaryDir folder(QFileInfo(memory).isWritable() ? memory + QStringLiteral("/orvane-XXXXXX")
                                                         : QDir::tempPath() + QStringLiteral("/orvane-XXXXXX"));
    QDir root(folder.path());
    QImage picture(12, 8, QImage::Format_RGB32);
    picture.fill(Qt::darkYellow);
    ASSERT_TRUE(root.mkpath(QStringLiteral("a/b/c/d")));
    ASSERT_TRUE(picture.save(root.filePath(QStringLiteral("a/b/c/Shallow.png"))));
    ASSERT_TRUE(picture.save(root.filePath(QStringLiteral("a/b/c/d/Deep.png"))));
    // Seen from the root, Shallow.png lies three folders down and is found; Deep.png lies four
    // down and is not.
    EXPECT_EQ(PictureThumbnails::picturesIn({folder.path()}), QStringList{root.filePath(QStringLiteral("a/b/c/Shallow.png"))})
        << "no deeper than the bound";

    ASSERT_TRUE(root.mkpath(QStringLiteral("Many")));
    const QDir many(root.filePath(QStringLiteral("Many")));
    for (int k = 0; k < 40000; ++k)
        ASSERT_TRUE(many.mkdir(QString::number(k)));
    // Processor time of the calling thread alone, so neither a busy machine nor the worker's own
    // effort counts. 2 s and 345000000 ns give 2345 ms.
    const auto threadTime = [] {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    };
    qint64 started = threadTime();
    // Called directly, the look runs on this thread, which is why this thread's clock can measure
    // it.
    PictureThumbnails::picturesIn({many.path()});
    // Looking into every one of them takes some 500 ms; the bound, some 10.
    // A sanitized build is slower at both.
    EXPECT_LT(threadTime() - started, 250 * SanitizerAllowance::WorkFactor) << "looked at no more entries than the bound";

    // The crowded folder comes first: were the bound on entries shared, it would be used up before
    // the second folder's turn. Counted from "a", Deep.png is only three folders down, so this
    // time both pictures are found.
    PictureBrowser browser({many.path(), root.filePath(QStringLiteral("a"))});
    started = threadTime();
    browser.showBrowser();
    EXPECT_LT(threadTime() - started, 100 * SanitizerAllowance::WorkFactor) << "the main thread only starts the look";
    // Events are handled while waiting, as the worker's result has to reach the main thread.
    ASSERT_TRUE(Polling::until([&] { return !browser.isLoading(); }, Polling::Events::Handled));
    ASSERT_EQ(browser.list().count(), 2) << "each folder has bounds of its own";
    EXPECT_EQ(browser.list().item(0)->data(PictureThumbnailList::PathRole), root.filePath(QStringLiteral("a/b/c/Shallow.png")));
}

TEST(PictureBrowser, APictureDraggedFromItOntoThePageBecomesAPictureElementThere)
{
    QTemporaryDir folder;
    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    picture.save(QDir(folder.path()).filePath(QStringLiteral("Boat.png")));
    PictureBrowser browser({folder.path()});
    QSignalSpy loaded(&browser, &PictureBrowser::thumbnailsLoaded);
    browser.showBrowser();
    ASSERT_TRUE(loaded.wait(10000) || loaded.size() == 1);
    ASSERT_EQ(browser.list().count(), 1);
    // The drag events below hold only a plain pointer to this data, so it has to live until the
    // drop is done.
    const std::unique_ptr<QMimeData> drag(browser.list().mimeData({browser.list().item(0)}));

    QuietWindowHost host;
    CalendarWindow window(calendarDocument(1), host);
    window.show();
    CalendarView &page = window.scrollView()->calendarView();
    // From page to view coordinates, rounded to a whole pixel; the check of the centre at the end
    // therefore allows 0.5.
    const QPoint at = page.viewPoint(PagePoint(QPointF(200, 150))).value.toPoint();
    QDragEnterEvent enter(at, Qt::CopyAction, drag.get(), Qt::LeftButton, Qt::NoModifier);
    // Sent straight to the page, with no real drag, and handled before the call returns. The page
    // is asked first whether it takes the data, as in a true drag.
    QApplication::sendEvent(&page, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, drag.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&page, &drop);
    EventLoopTurn::finish();
    // The new element is found through the selection, so the drop must leave it, and nothing else,
    // selected.
    const QList<DisplayItem *> made = window.displayItemController().visibleSelectedDisplayItems();
    ASSERT_EQ(made.size(), 1);
    // The picture was filled with one colour, so a single pixel tells that the element carries it.
    EXPECT_EQ(made.first()->backgroundImage()->image().pixelColor(1, 1), QColor(Qt::darkCyan));
    EXPECT_NEAR(made.first()->centerX(), 200, 0.5);
}
