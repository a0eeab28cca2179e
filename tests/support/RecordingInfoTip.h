#pragma once

#include "elements/items/DragInfoTip.h"
#include "elements/items/UnitsFormatter.h"

#include <QStringList>

// Lengths in points with the unit written after them.
class PointsFormatter : public UnitsFormatter
{
public:
    QString stringForLength(double points) const override { return QString::number(points) + QStringLiteral(" pt"); }
};

// The page view's read-out by the pointer, keeping every text it was given.
class RecordingInfoTip : public DragInfoTip
{
public:
    const UnitsFormatter &unitsFormatter() const override { return m_formatter; }
    void setInfoString(const QString &text) override { shown << text; }

    QStringList shown;

private:
    PointsFormatter m_formatter;
};
