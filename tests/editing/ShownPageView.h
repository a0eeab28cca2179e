#pragma once

#include "document/CalendarDocument.h"
#include "document/DocumentLifecycle.h"
#include "editing/CalendarView.h"
#include "editing/OVScrollView.h"
#include "platform/runloop/EventLoopTurn.h"
#include "platform/values/Clock.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <memory>

// A new untitled document, made on a day in January 2008: a new calendar made
// late in a year asks which year it starts in.
inline std::unique_ptr<CalendarDocument> untitledDocument()
{
    const ScopedClock clock(CalendarDate(2008, 1, 10));
    std::unique_ptr<CalendarDocument> document = DocumentLifecycle::makeUntitledDocument();
    EventLoopTurn::finish();
    return document;
}

// A document's page view in its scroll view, alone in a shown window whose
// page area is `size` pixels (no frame), drawn. What it shows is read back
// from the screen, as the user would see it.
class ShownPageView
{
public:
    ShownPageView(CalendarDocument &document, const QSize &size)
        : m_window(std::make_unique<QWidget>())
        , m_scroll(new OVScrollView(document, m_window.get()))
    {
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_scroll->setGeometry(QRect(QPoint(0, 0), size));
        m_window->resize(size);
        m_window->show();
        m_scroll->calendarView().setFocus();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        settle();
    }

    OVScrollView &scroll() const { return *m_scroll; }
    CalendarView &view() const { return m_scroll->calendarView(); }
    QWidget &window() const { return *m_window; }

    // Delivers what is queued (redraw requests, paints) until nothing is.
    static void settle()
    {
        for (int turn = 0; turn < 3; ++turn) {
            EventLoopTurn::finish();
            QApplication::processEvents();
        }
    }

    // The window's pixels as they are on the screen.
    QImage onScreen() const
    {
        settle();
        return m_window->screen()->grabWindow(m_window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    }

private:
    std::unique_ptr<QWidget> m_window;
    OVScrollView *m_scroll;
};
