#pragma once

#include "RecordingGrid.h"

#include "grids/html/MonthGridHtml.h"

#include <cmath>

// Stands for the month grid where a test needs its bands and cells: a title
// band 30 points high and a day-name band 16 high over the grid rectangle,
// then the drawn weeks in equal cells, each a point smaller than its slot.
// The bands are laid out with the cells, as the month grid does; it writes
// itself to a page as the month grid does.
class StandInMonthGrid : public RecordingGrid
{
public:
    static constexpr qreal TitleHeight = 30;
    static constexpr qreal DayNameHeight = 16;

    bool hasWeekRows() const override { return true; }
    bool hasDayColumns() const override { return true; }
    int weekCount() const override
    {
        return gridDate().isNull() ? 0 : CalendarDate::weeksInMonthOfDate(gridDate(), weekStartDay());
    }
    int maxWeekCount() const override { return 6; }

    QRectF monthGridTitleRect() const override { return m_titleRect; }
    QList<QRectF> monthGridDayNameRects() const override { return m_dayNameRects; }

    void buildDayShapes() override
    {
        Grid::buildDayShapes();
        ++layoutPasses;
        const auto building = dayShapeCache().building();
        const QRectF area = gridRect();
        const qreal titleHeight = showTitle() ? TitleHeight : 0;
        const qreal namesHeight = showDayNames() ? DayNameHeight : 0;
        m_titleRect = QRectF(area.x(), area.y(), area.width(), titleHeight - 1);
        const qreal namesTop = area.y() + titleHeight;
        const qreal top = namesTop + namesHeight;
        const int columns = dayCount();
        const int rows = weekCount();
        m_dayNameRects.clear();
        if (columns == 0 || rows == 0 || gridDrawingStartDate().isNull())
            return;
        const qreal width = std::floor(area.width() / columns);
        const qreal height = std::floor((area.bottom() - top) / rows);
        CalendarDate date = gridDrawingStartDate();
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                const QRectF cell(area.x() + column * width, top + row * height, width - 1, height - 1);
                dayShapeCache().insert({date, cell, Region(cell), Region()});
                if (row == 0)
                    m_dayNameRects << QRectF(cell.x(), namesTop, cell.width(), namesHeight - 1);
                date = nextVisibleCalendarDateAfterDate(date);
            }
        }
    }

    QString htmlRepresentation(QVariantMap &options) override { return MonthGridHtml::htmlRepresentation(*this, options); }

    int layoutPasses = 0;

private:
    QRectF m_titleRect;
    QList<QRectF> m_dayNameRects;
};
