// Event titles laid out in the day cells of a month page as a month grid
// does it: 200 events over 42 cells of 110 x 98 points on a page of 792 x 612,
// each cell with its day number in the top right corner as an obstacle, each
// title below the frames of the ones before it until one does not fit, a
// picture in every tenth, titles of one to six words in DejaVu Sans at 9
// points. A grid lays every day out twice,
// once without drawing to build its shapes and once drawing; the figures
// are both passes over the page:
// - cold: no layout kept from before (each run in cells a little wider);
// - again: the same page once more, every layout kept from the first time.
// The month page is to redraw in 16 ms and to draw cold in 50 ms, so the
// titles' share must stay well inside both.
#include "bench/support/FastestTimes.h"
#include "document/CalendarDocument.h"
#include "graphics/Region.h"
#include "grids/text/CalendarEventTitleDisplay.h"
#include "grids/text/EventTitleDisplayDelegate.h"
#include "model/CalendarEvent.h"
#include "model/CalendarImage.h"
#include "model/DisplayStyle.h"
#include "model/ModelConstants.h"
#include "model/OVManagedObjectContext.h"
#include "platform/runloop/EventLoopTurn.h"
#include "platform/text/PageResolution.h"
#include "platform/text/TextConstants.h"
#include "platform/values/Clock.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>

namespace {

constexpr int Columns = 7;
constexpr int Rows = 6;
constexpr int CellCount = Columns * Rows;
constexpr int EventCount = 200;
const QSizeF Slot(110, 98);
const QSize PageSize(792, 612);
const CalendarDate Day(2008, 2, 14);

const QStringList Words{QStringLiteral("Lunch"),   QStringLiteral("with"),     QStringLiteral("the"),
                        QStringLiteral("regional"), QStringLiteral("planning"), QStringLiteral("team"),
                        QStringLiteral("Dentist"), QStringLiteral("at"),       QStringLiteral("noon")};

// Frames each title as the month grid does: across its day, 2 points above
// and below the text, filled and outlined when drawing.
class FramingDelegate : public EventTitleDisplayDelegate
{
public:
    bool isEventBeingEdited(const Event &) const override { return false; }
    QRectF frameRectForTitle(const QRectF &titleRect, const QRectF &dateRect) const override
    {
        return {std::floor(dateRect.x()) + 0.5, std::floor(titleRect.y() - 2) + 0.5, std::floor(dateRect.width()) - 1,
                std::floor(titleRect.height() + 4) - 1};
    }
    QRectF willDrawTitleForEvent(Event &, const QRectF &titleRect, const QRectF &, const CalendarDate &,
                                 const CalendarDate &, const QRectF &dateRect, QPainter *painter) override
    {
        const QRectF frame = frameRectForTitle(titleRect, dateRect);
        if (painter) {
            painter->setPen(QColor(90, 120, 200));
            painter->setBrush(QColor(225, 235, 255));
            painter->drawRect(frame);
        }
        return frame;
    }
};

class MonthOfTitles
{
public:
    MonthOfTitles()
    {
        const ScopedClock clock(CalendarDate(2008, 1, 10));
        m_document.makeNewCalendar();
        OVManagedObjectContext &context = *m_document.managedObjectContext();
        const QFont font(QStringLiteral("DejaVu Sans"), 9);
        for (int i = 0; i < EventCount; ++i) {
            auto *event = context.insertNewObject<CalendarEvent>(QStringLiteral("CalendarEvent"));
            event->minimalSetupAfterInsert();
            QStringList title;
            for (int word = 0; word <= i % 5; ++word)
                title << Words[(i + word * 5) % Words.size()];
            event->setTitleAttributedString(AttributedString(title.join(u' '), {{FontAttributeName, font}}));
            if (i % 10 == 0) {
                auto *style = context.insertNewObject<DisplayStyle>(DisplayStyleEntity);
                style->setCalendarImage(context.insertNewObject<CalendarImage>(CalendarImageEntity));
                event->setDisplayStyle(style);
                event->setImageLocX(float(i % 3) / 2);
                event->setImageWidth(24);
                event->setImageHeight(18);
            }
            m_events.append(event);
        }
        EventLoopTurn::finish();
    }

    // Both passes of a grid over its days, in cells `extraWidth` wider.
    void layOutAndDraw(QPainter &painter, qreal extraWidth)
    {
        layOut(nullptr, extraWidth);
        layOut(&painter, extraWidth);
    }

    // The titles that fit their cells.
    int layOut(QPainter *painter, qreal extraWidth)
    {
        int shown = 0;
        CalendarEventTitleDisplay &display = CalendarEventTitleDisplay::sharedCalendarEventTitleDisplay();
        const qreal width = Slot.width() - 1 + extraWidth;
        for (int cell = 0; cell < CellCount; ++cell) {
            const QRectF rect(6.5 + (cell % Columns) * Slot.width(), 6.5 + (cell / Columns) * Slot.height(), width,
                              Slot.height() - 1);
            Region used(QRectF(rect.right() - 20, rect.top() + 2, 18, 14));
            qreal nextY = rect.top() + 1;
            for (int i = cell; i < EventCount; i += CellCount) {
                const QRectF day = QRectF(QPointF(rect.left() + 1, nextY), rect.bottomRight()).adjusted(2, 4, -2, -4);
                QRectF picture;
                const QRectF frame = display.calcTitleOfEvent(*m_events[i], Day, Day, day, used, &m_delegate,
                                                              &picture, painter);
                if (!display.heldAllText())
                    break;
                ++shown;
                used = used.united(Region(frame.adjusted(0, 0, 0, 5)));
                nextY = frame.bottom() + 1;
            }
        }
        return shown;
    }

private:
    CalendarDocument m_document;
    QList<CalendarEvent *> m_events;
    FramingDelegate m_delegate;
};

MonthOfTitles &month()
{
    static MonthOfTitles shared;
    return shared;
}

QImage pageImage()
{
    QImage page(PageSize, QImage::Format_ARGB32_Premultiplied);
    setPageResolution(page);
    return page;
}

void run(benchmark::State &state, const char *step, bool cold)
{
    QImage page = pageImage();
    int run = 0;
    for (auto _ : state) {
        page.fill(Qt::white);
        QPainter painter(&page);
        painter.setRenderHint(QPainter::Antialiasing);
        // A new width each run gives every title a room it was never laid out in.
        const qreal extraWidth = cold ? ++run / 64.0 : 0;
        QElapsedTimer timer;
        timer.start();
        month().layOutAndDraw(painter, extraWidth);
        FastestTimes::shared().record(state, step, timer.nsecsElapsed() / 1e9);
    }
}

void BM_TitlesCold(benchmark::State &state)
{
    run(state, "cold", true);
}

// The titles that fit their cells, counted while there are fonts.
const char *const FittingTitles = "titles fitting their cells";

void BM_TitlesAgain(benchmark::State &state)
{
    QImage page = pageImage();
    QPainter painter(&page);
    month().layOutAndDraw(painter, 0);
    painter.end();
    FastestTimes::shared().keep(FittingTitles, month().layOut(nullptr, 0));
    run(state, "again", false);
}

BENCHMARK(BM_TitlesCold)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);
BENCHMARK(BM_TitlesAgain)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace

int main(int argc, char **argv)
{
    runBenchmarksWithApplication<QGuiApplication>(argc, argv);
    FastestTimes::shared().print();
    std::printf("%.0f of the %d titles fit their cells, the others are left to the overflow\n",
                FastestTimes::shared().figure(FittingTitles).first, EventCount);
    for (const char *step : {"cold", "again"})
        if (const FastestTimes::Rounds page = FastestTimes::shared().rounds(step); page.first > 0)
            std::printf("%s: first %.3f ms the page's %d events laid out twice and drawn, %.1f us an event; best "
                        "%.3f ms, %.1f us (the page's goals: 16 ms redrawn, 50 ms cold)\n",
                        step, page.first * 1000, EventCount, page.first * 1e6 / EventCount, page.best * 1000,
                        page.best * 1e6 / EventCount);
    return 0;
}
