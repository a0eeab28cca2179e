#pragma once

#include "GridFixture.h"

#include "grids/MonthGrid.h"

// The test document's month grid as a 700 x 520 element at (10.5, 10.5)
// with 4-point margins and spacing: its cells share 692 x 512 points. Its
// title is empty (a 30-point band) and its day names are in DejaVu Sans 10.
class MonthGridTest : public GridTest
{
protected:
    MonthGridTest()
    {
        grid->setWidth(700);
        grid->setHeight(520);
        grid->setTitle(QString());
        grid->setShowTitle(false);
        grid->setShowDayNames(false);
        grid->masterDayNameDisplayStyle()->setTextFont(QFont(QStringLiteral("DejaVu Sans"), 10));
        settle();
    }

    // The cell of the day of `date`; a null rectangle for a date without one.
    QRectF cellOf(const CalendarDate &date)
    {
        const GridDayShape *shape = grid->dayShapes().dayForDate(date);
        return shape ? shape->rect : QRectF();
    }

    QList<CalendarDate> drawnDates()
    {
        QList<CalendarDate> dates;
        for (const GridDayShape &shape : grid->dayShapes().days())
            dates << shape.date;
        return dates;
    }
};
