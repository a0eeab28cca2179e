#pragma once

#include "grids/MonthGrid.h"

#include <QSet>
#include <QStringList>

// The month grid of the tests' documents, recording the page hooks it is
// sent, with the month rule they saw, the new fonts of its day-name styles,
// and the presses its kinds' drags and event clicks are offered (each
// taking it as told).
class RecordingGrid : public MonthGrid
{
public:
    void prePageChange() override
    {
        hooks << QStringLiteral("pre offset=%1 mode=%2").arg(startOffset()).arg(startMode());
        MonthGrid::prePageChange();
    }
    void postPageChange() override
    {
        hooks << QStringLiteral("post offset=%1 mode=%2").arg(startOffset()).arg(startMode());
        MonthGrid::postPageChange();
    }
    void dayNameDisplayStyleFontChanged(const QFont &font) override
    {
        hooks << QStringLiteral("day-name font %1").arg(font.pointSize());
        MonthGrid::dayNameDisplayStyleFontChanged(font);
    }

    bool didDragSeparatorWithEvent(const GridMouseEvent &, GridPageView &) override
    {
        return offered(QStringLiteral("separator"));
    }
    bool didDragDayPartWithEvent(const GridMouseEvent &, GridPageView &) override
    {
        return offered(QStringLiteral("day part"));
    }
    bool didClickCalendarEventWithEvent(const GridMouseEvent &, GridPageView &) override
    {
        return offered(QStringLiteral("event"));
    }

    QStringList hooks;
    // Of "separator", "day part" and "event".
    QStringList presses;
    QSet<QString> takes;

private:
    bool offered(const QString &handler)
    {
        presses << handler;
        return takes.contains(handler);
    }
};
