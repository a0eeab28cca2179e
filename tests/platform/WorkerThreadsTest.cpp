#include "platform/runloop/WorkerThreads.h"

#include <QImage>
#include <QPainter>
#include <QSemaphore>
#include <QThreadPool>
#include <gtest/gtest.h>

#include <chrono>
#include <future>

// Our work in the background may take every worker for long (a folder of
// large photos made into thumbnails): a page is still drawn meanwhile, though
// Qt's painting hands a tall fill to its pool of threads and waits for it.
TEST(WorkerThreads, APageIsPaintedWhileEveryWorkerIsBusy)
{
    QThreadPool *workers = WorkerThreads::pool();
    const int count = workers->maxThreadCount();
    QSemaphore started;
    QSemaphore released;
    for (int worker = 0; worker < count; ++worker)
        workers->start([&] {
            started.release();
            released.acquire();
        });
    ASSERT_TRUE(started.tryAcquire(count, 10000));

    // Painted on a thread of the test's: a fill left waiting fails the test
    // instead of hanging it.
    QImage page(800, 1000, QImage::Format_ARGB32_Premultiplied);
    page.fill(Qt::white);
    std::future<void> painting = std::async(std::launch::async, [&page] {
        QPainter painter(&page);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(QRectF(0.5, 0.5, 799, 999), QColor(0, 0, 255, 128));
    });
    const bool painted = painting.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    released.release(count);
    workers->waitForDone();
    ASSERT_TRUE(painted) << "the fill waited for our work";
    EXPECT_EQ(page.pixelColor(400, 900).blue(), 255);
    EXPECT_LT(page.pixelColor(400, 900).red(), 200);
}
