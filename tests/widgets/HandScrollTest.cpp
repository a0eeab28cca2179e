/*
 * Tests dragging a document about inside its scroll area with the pointer held down. A fixture
 * shows a large document in a small window and turns window points into mouse events in the
 * document's own coordinates. A press goes to kw_scrollWithEvent, and the moves and the release
 * that follow are sent to the document itself; the result is read back from the two scroll bars.
 * The cases run from hand-built events, through events made by QTest, to presses that must be
 * turned down.
 */
#include "widgets/views/HandScroll.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {
// A 1000-point document in a 200-point window, scrolled to (100, 100).
struct ScrolledDocument
{
    ScrolledDocument()
    {
        // Scroll bars clamp a value to their range, so the sizes are set and the area is shown
        // before the bars are moved. The document leaves about 800 points of range, so from 100
        // there is room both ways.
        document->setFixedSize(1000, 1000);
        area.setFrameShape(QFrame::NoFrame);
        area.setWidget(document);
        area.resize(200, 200);
        area.show();
        area.horizontalScrollBar()->setValue(100);
        area.verticalScrollBar()->setValue(100);
    }
    QPoint scrolled() const { return {area.horizontalScrollBar()->value(), area.verticalScrollBar()->value()}; }
    // A point of the window, in the document's coordinates as it now lies.
    QPoint inDocument(const QPoint &viewportPoint) const { return document->mapFrom(area.viewport(), viewportPoint); }
    // The point is converted anew for each event, because the document shifts under the pointer as
    // it scrolls: at (100, 100) the window point (50, 50) is (150, 150) in the document. A move
    // names no button of its own; those held down go in `buttons`.
    void send(QEvent::Type type, const QPoint &viewportPoint, Qt::MouseButtons buttons) const
    {
        const QPoint local = inDocument(viewportPoint);
        QMouseEvent event(type, local, document->mapToGlobal(local),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(document, &event);
    }
    // Returned instead of sent, so that a test can hand the press to kw_scrollWithEvent and look
    // at its answer.
    QMouseEvent press(const QPoint &viewportPoint) const
    {
        const QPoint local = inDocument(viewportPoint);
        return QMouseEvent(QEvent::MouseButtonPress, local, document->mapToGlobal(local), Qt::LeftButton,
                           Qt::LeftButton, Qt::NoModifier);
    }

    QScrollArea area;
    // The area owns it from setWidget() on and deletes it.
    QWidget *document = new QWidget;
};
} // namespace

TEST(HandScrollTest, TheContentFollowsThePointerWithinTheDocument)
{
    ScrolledDocument view;
    ASSERT_TRUE(kw_scrollWithEvent(*view.document, view.press({50, 50})));

    view.send(QEvent::MouseMove, {60, 55}, Qt::LeftButton);
    EXPECT_EQ(view.scrolled(), QPoint(90, 95)); // 10 right, 5 down: the visible area goes left and up
    view.send(QEvent::MouseMove, {40, 75}, Qt::LeftButton);
    EXPECT_EQ(view.scrolled(), QPoint(110, 75));
    // From (90, 95) and (110, 75) the pointer now goes 150 right and 115 down, which would lead to
    // (-40, -40).
    view.send(QEvent::MouseMove, {190, 190}, Qt::LeftButton);
    EXPECT_EQ(view.scrolled(), QPoint(0, 0)); // held at the document's edge
    // The pointer goes 190 back from its last place, so 0 + 190 = 190. Counted from the press at
    // (50, 50) it would be 100 + 50 = 150.
    view.send(QEvent::MouseMove, {0, 0}, Qt::LeftButton);
    EXPECT_EQ(view.scrolled(), QPoint(190, 190)); // from where it was held, not from the edge

    view.send(QEvent::MouseButtonRelease, {0, 0}, Qt::NoButton);
    // The left button is still reported as held, so the release alone can account for the document
    // staying put.
    view.send(QEvent::MouseMove, {100, 100}, Qt::LeftButton);
    EXPECT_EQ(view.scrolled(), QPoint(190, 190)); // the release ended it
}

TEST(HandScrollTest, RunsWithRealMouseEvents)
{
    ScrolledDocument view;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view.area));
    bool started = false;
    struct PressWatch : QObject
    {
        bool *started;
        QWidget *view;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::MouseButtonPress)
                *started = kw_scrollWithEvent(*view, *static_cast<QMouseEvent *>(event));
            // The press goes on to the document as usual; the filter just starts the scrolling on
            // the way.
            return false;
        }
    } watch;
    watch.started = &started;
    watch.view = view.document;
    view.document->installEventFilter(&watch);

    QTest::mousePress(view.document, Qt::LeftButton, {}, view.inDocument({50, 50}));
    ASSERT_TRUE(started);
    QTest::mouseMove(view.document, view.inDocument({70, 80}));
    // 20 right and 30 down from the press: 100 - 20 and 100 - 30.
    EXPECT_EQ(view.scrolled(), QPoint(80, 70));
    QTest::mouseRelease(view.document, Qt::LeftButton, {}, view.inDocument({70, 80}));
    QTest::mouseMove(view.document, view.inDocument({10, 10}));
    EXPECT_EQ(view.scrolled(), QPoint(80, 70));
}

TEST(HandScrollTest, NothingHappensWithoutAScrollAreaOrALeftPress)
{
    // No parent, hence no scroll area around it to move.
    QWidget alone;
    const QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                            Qt::NoModifier);
    EXPECT_FALSE(kw_scrollWithEvent(alone, press));

    ScrolledDocument view;
    const QMouseEvent rightPress(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::RightButton,
                                 Qt::RightButton, Qt::NoModifier);
    EXPECT_FALSE(kw_scrollWithEvent(*view.document, rightPress));
    // A scroll area's own scroll bars are not in its viewport.
    EXPECT_EQ(HandScroll::enclosingScrollArea(*view.area.horizontalScrollBar()), nullptr);
    EXPECT_EQ(HandScroll::enclosingScrollArea(*view.document), &view.area);
}
