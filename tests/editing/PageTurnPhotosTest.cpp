#include "PageEditingFixture.h"

#include "document/DocumentPackage.h"
#include "editing/window/DocumentBottomBar.h"
#include "graphics/ImagePlacement.h"
#include "graphics/JpegDecoder.h"
#include "model/CalendarImage.h"
#include "support/CameraPhoto.h"
#include "support/PhotoDrawn.h"
#include "widgets/buttons/KWEndCapButton.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>

namespace {

constexpr int Photos = 4;
const QSize PhotoFrame(6000, 4000);

// The processor time the main thread has had, in nanoseconds: its own work,
// apart from the workers' and what a loaded machine adds to the clock.
qint64 mainThreadTime()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Where the photo of `index` goes on the second page: a row of frames of
// the photos' shape.
QRectF frameOf(int index)
{
    return QRectF(40 + index * 130, 100, 120, 80);
}

class PageTurnPhotosTest : public PageEditingFixture
{
protected:
    // The main thread's work from a click on the window's next page button
    // to the first drawing of the page it turns to.
    static qint64 turnToNextPage(CalendarWindow &window)
    {
        QSignalSpy drawn(&view(window), &CalendarView::pageDrawn);
        const qint64 start = mainThreadTime();
        QTest::mouseClick(window.bottomBar()->nextIntervalButton(), Qt::LeftButton);
        // Only for a hang.
        if (drawn.isEmpty()) {
            EXPECT_TRUE(drawn.wait(240000));
        }
        return mainThreadTime() - start;
    }

    static void photosArrived(CalendarWindow &window)
    {
        EXPECT_TRUE(
            QTest::qWaitFor([&window] { return !window.document().pictures().isDecodingForScreen(); }, 240000));
        EventLoopTurn::finish();
        QApplication::processEvents();
    }
};

} // namespace

// A click on the next page button draws the page it turns to with its
// photos' places marked while workers decode them, in less work on the main
// thread than the decoding of one of them takes; the photos arrive after,
// each drawn as it is and kept at about the pixels drawn. Before, the turn
// decoded every photo of the page whole on the main thread. In the session, and once the document was saved
// and opened again.
TEST_F(PageTurnPhotosTest, APageTurnDrawsBeforeItsPhotosAreDecoded)
{
    QTemporaryDir folder;
    QStringList photos;
    for (int index = 0; index < Photos; ++index) {
        photos.append(folder.filePath(QStringLiteral("Photo %1.jpg").arg(index)));
        QFile file(photos.last());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(CameraPhoto::jpeg(PhotoFrame, 1, index));
    }
    CalendarWindow &window = openWindow(2);
    clearPage(window);
    // Hidden, so that nothing draws the second page before its turn.
    window.hide();
    layoutOf(window).setCurrentPage(1);
    for (int index = 0; index < Photos; ++index) {
        DisplayItem *item = window.document().elementCreation().addPictureDisplayItemWithPath(photos.at(index));
        ASSERT_TRUE(item);
        const QRectF frame = frameOf(index);
        item->setX(float(frame.x()));
        item->setY(float(frame.y()));
        item->setWidth(float(frame.width()));
        item->setHeight(float(frame.height()));
        item->backgroundImage()->setImageMode(ImagePlacement::FittedMode);
    }
    layoutOf(window).setCurrentPage(0);
    settle(window);
    window.show();
    focusPage(window);

    // What one of the photos costs decoded at about its size on the page.
    qint64 oneDecoding = 0;
    {
        QFile file(photos.first());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const qint64 start = mainThreadTime();
        const auto decoded = JpegDecoder::decode(file, frameOf(0).size().toSize());
        oneDecoding = mainThreadTime() - start;
        ASSERT_TRUE(std::holds_alternative<JpegDecoder::Decoded>(decoded));
    }

    const QString package = folder.filePath(QStringLiteral("Photos.orvane"));
    ASSERT_FALSE(DocumentPackage::saveAs(window.document(), package).has_value());
    for (const bool reopened : {false, true}) {
        SCOPED_TRACE(reopened ? "opened again" : "in the session");
        CalendarWindow *shown = reopened ? openedAgain(window, package) : &window;
        ASSERT_TRUE(shown);
        photosArrived(*shown);

        const qint64 turn = turnToNextPage(*shown);
        ASSERT_EQ(layoutOf(*shown).currentPage(), 1);
        EXPECT_LT(turn, oneDecoding) << "the main thread's work for the turn, against one photo's decoding";
        std::printf("a turn to a page of %d photos of 24 MP: %.1f ms on the main thread (one photo's decoding: "
                    "%.1f ms)\n",
                    Photos, double(turn) / 1e6, double(oneDecoding) / 1e6);

        photosArrived(*shown);
        CalendarView &page = view(*shown);
        const QImage drawn = page.grab().toImage();
        for (int index = 0; index < Photos; ++index) {
            const QRectF frame = frameOf(index);
            const QRectF onScreen(page.viewPoint(PagePoint(frame.topLeft())).value,
                                  page.viewPoint(PagePoint(frame.bottomRight())).value);
            PhotoDrawn::expectIn(drawn, onScreen, 1, qPrintable(QStringLiteral("photo %1").arg(index)), index);
        }
        // Each kept at about the pixels drawn (for a screen of twice as many
        // pixels too), not at the decoder's least eighth of its frame.
        const qint64 leastEighth = qint64(PhotoFrame.width() / 8) * (PhotoFrame.height() / 8) * 4;
        EXPECT_LT(shown->document().pictures().decodedBytes(), Photos * leastEighth / 4);
    }
}
