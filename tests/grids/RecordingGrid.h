#pragma once

#include "grids/MonthGrid.h"

#include <QStringList>

// The month grid of the tests' documents, recording the page hooks it is
// sent, with the month rule they saw, and the new fonts of its day-name styles.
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

    QStringList hooks;
};
