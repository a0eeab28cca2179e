#pragma once

#include "grids/Grid.h"

#include <QStringList>

// Stands for the month grid of the tests' documents: it shows the month its
// start rules pick and draws its whole weeks, as the month grid's geometry
// takes them from GridShownMonth. It records the page hooks it is sent, with
// the month rule they saw, and the new fonts of its day-name styles.
class RecordingGrid : public Grid
{
public:
    CalendarDate gridDate() const override { return shownMonth().gridDate(); }
    CalendarDate gridEndDate() const override { return shownMonth().gridEndDate(); }
    CalendarDate gridDrawingStartDate() const override { return shownMonth().drawingStartDate(); }
    CalendarDate gridDrawingEndDate() const override { return shownMonth().drawingEndDate(); }
    bool dateInInterval(const CalendarDate &date) const override { return shownMonth().dateInInterval(date); }

    void prePageChange() override
    {
        hooks << QStringLiteral("pre offset=%1 mode=%2").arg(startOffset()).arg(startMode());
        Grid::prePageChange();
    }
    void postPageChange() override
    {
        hooks << QStringLiteral("post offset=%1 mode=%2").arg(startOffset()).arg(startMode());
        Grid::postPageChange();
    }
    void dayNameDisplayStyleFontChanged(const QFont &font) override
    {
        hooks << QStringLiteral("day-name font %1").arg(font.pointSize());
        Grid::dayNameDisplayStyleFontChanged(font);
    }

    QStringList hooks;
};
