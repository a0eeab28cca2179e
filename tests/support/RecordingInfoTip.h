#pragma once

#include "elements/items/DragInfoTip.h"
#include "elements/items/LengthFormatter.h"

#include <QStringList>

// Lengths in points with the unit written after them.
class PointsFormatter : public LengthFormatter
{
public:
    QString stringForLength(double points) const override { return QString::number(points) + QStringLiteral(" pt"); }
};

// The page view's read-out by the pointer, keeping every text it was given.
class RecordingInfoTip : public DragInfoTip
{
public:
    const LengthFormatter &unitsFormatter() const override { return m_formatter; }
    void setInfoString(const QString &text) override { shown << text; }

    QStringList shown;

private:
    PointsFormatter m_formatter;
};
