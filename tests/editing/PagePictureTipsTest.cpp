#include "PageEditingFixture.h"

#include "document/DocumentPackage.h"
#include "model/CalendarImage.h"
#include "support/JpegBytes.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolTip>

namespace {

class PagePictureTipsTest : public PageEditingFixture
{
protected:
    // What the page says when the pointer rests over `pagePoint`, as the
    // window system moves it there.
    static QString tipAt(CalendarWindow &window, const QPointF &pagePoint)
    {
        CalendarView &page = view(window);
        // Any tip of before gone first.
        QToolTip::hideText();
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 60000));
        const QPoint at = page.viewPoint(PagePoint(pagePoint)).value.toPoint();
        QTest::mouseMove(&page, at + QPoint(1, 0));
        QTest::mouseMove(&page, at);
        // Only for a hang: the tip shows after the pointer has rested.
        EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 60000));
        return QToolTip::text();
    }

    static void drawnWithItsPictures(CalendarWindow &window)
    {
        view(window).redrawPage();
        EXPECT_TRUE(
            QTest::qWaitFor([&window] { return !window.document().pictures().isDecodingForScreen(); }, 240000));
        EventLoopTurn::finish();
        QApplication::processEvents();
    }
};

QByteArray photoBytes()
{
    QImage pixels(64, 48, QImage::Format_RGB32);
    pixels.fill(Qt::darkCyan);
    return JpegBytes::of(pixels);
}

// Written as an edit a while later would be: a file written twice within
// the file system's clock tick keeps its time.
void writeFile(const QString &path, const QByteArray &bytes, int secondsLater = 0)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(secondsLater), QFileDevice::FileModificationTime));
}

} // namespace

// A picture element whose photo no longer reads (its quantisation table
// broken since it was added) or whose file is gone says "No Picture", and
// the pointer resting over it tells which picture and why; over an element
// whose picture shows, no tip. In the session, and once the document was
// saved and opened again.
TEST_F(PagePictureTipsTest, ThePageTellsWhyAPictureDoesNotShow)
{
    QTemporaryDir folder;
    const QString photo = folder.filePath(QStringLiteral("Harbour.jpg"));
    const QString other = folder.filePath(QStringLiteral("Hill.jpg"));
    writeFile(photo, photoBytes());
    writeFile(other, photoBytes());
    CalendarWindow &window = openWindow(1);
    clearPage(window);
    DisplayItem *harbour = window.document().elementCreation().addPictureDisplayItemWithPath(photo, QPointF(150, 150));
    DisplayItem *hill = window.document().elementCreation().addPictureDisplayItemWithPath(other, QPointF(400, 150));
    ASSERT_TRUE(harbour && hill);
    settle(window);
    drawnWithItsPictures(window);
    {
        // As the pointer resting there asks.
        CalendarView &page = view(window);
        const QPoint at = page.viewPoint(PagePoint(QPointF(150, 150))).value.toPoint();
        QHelpEvent rested(QEvent::ToolTip, at, page.mapToGlobal(at));
        QApplication::sendEvent(&page, &rested);
        EXPECT_FALSE(QToolTip::isVisible()) << "the picture shows";
    }

    const QByteArray broken = JpegBytes::withUnreadableTable(photoBytes());
    const QString package = folder.filePath(QStringLiteral("Harbour.orvane"));
    ASSERT_FALSE(DocumentPackage::saveAs(window.document(), package).has_value());
    for (const bool reopened : {false, true}) {
        SCOPED_TRACE(reopened ? "opened again" : "in the session");
        CalendarWindow *shown = reopened ? openedAgain(window, package) : &window;
        ASSERT_TRUE(shown);
        const QDir pictures(QDir(package).filePath(QStringLiteral("Pictures")));
        writeFile(pictures.filePath(QStringLiteral("Harbour.jpg")), broken, reopened ? 20 : 10);
        QFile::remove(pictures.filePath(QStringLiteral("Hill.jpg")));
        drawnWithItsPictures(*shown);
        const QString damaged = tipAt(*shown, QPointF(150, 150));
        EXPECT_TRUE(damaged.contains(QStringLiteral("\u201cHarbour\u201d cannot be shown"))) << qPrintable(damaged);
        const QString gone = tipAt(*shown, QPointF(400, 150));
        EXPECT_TRUE(gone.contains(QStringLiteral("\u201cHill\u201d cannot be shown"))) << qPrintable(gone);
        EXPECT_NE(damaged, gone) << "each says its own why";
        writeFile(pictures.filePath(QStringLiteral("Harbour.jpg")), photoBytes(), 15);
        writeFile(pictures.filePath(QStringLiteral("Hill.jpg")), photoBytes(), 15);
    }
}
