#pragma once

#include "grids/Grid.h"

#include <QStringList>

// A plain grid that records the page hooks it is sent, with the month rule
// they saw, and the new fonts of its day-name styles.
class RecordingGrid : public Grid
{
public:
    void prePageChange() override { hooks << QStringLiteral("pre offset=%1 mode=%2").arg(startOffset()).arg(startMode()); }
    void postPageChange() override
    {
        hooks << QStringLiteral("post offset=%1 mode=%2").arg(startOffset()).arg(startMode());
    }
    void dayNameDisplayStyleFontChanged(const QFont &font) override
    {
        hooks << QStringLiteral("day-name font %1").arg(font.pointSize());
        Grid::dayNameDisplayStyleFontChanged(font);
    }

    QStringList hooks;
};
