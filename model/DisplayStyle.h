#pragma once

#include "model/OVManagedObject.h"

#include <QColor>
#include <QStringList>
#include <QVariantMap>

class DisplayStyleParent;
class Event;

// The look of an event (and, with the grids, of days, titles and day names):
// fill, frame, shape and picture. Each setter is one named undo step.
class DisplayStyle : public OVManagedObject
{
public:
    enum FillMode {
        NoFill = 0,
        SolidFill = 1,
        GradientFill = 2,
    };

    int fillMode() const;
    void setFillMode(int mode);
    QColor fillColor() const;
    void setFillColor(const QColor &color);
    QColor fillEndColor() const;
    void setFillEndColor(const QColor &color);
    int shape() const;
    void setShape(int shape);
    float shapeParam1() const;
    void setShapeParam1(float value);
    QColor frameColor() const;
    void setFrameColor(const QColor &color);
    // 0 means no frame.
    float frameThickness() const;
    void setFrameThickness(float thickness);

    // The style's picture (a "CalendarImage"), if any.
    ManagedObject *calendarImage() const;
    // The style's picture changed: its owner redraws.
    void cImageNeedsDisplay(ManagedObject *image);
    // The event whose look this is, if any.
    Event *event() const;
    DisplayStyleParent *activeParent() const;

    static const QStringList &copyKeys();
    // {"entityName": "DisplayStyle", "internal": the copy keys' values}.
    QVariantMap dictionaryRepresentation() const;
    // Takes the copy keys' values that have the right type; false (nothing
    // changed) for a dictionary of another entity.
    bool setFromDictionaryRepresentation(const QVariantMap &dictionary);

    bool validateValueForKey(QVariant &value, const QString &key) override;
    using ManagedObject::didChangeValueForKey;
    void didChangeValueForKey(const QString &key) override;

private:
    QColor colorForKey(const QString &dataKey) const;
    void setColorUndoably(void (DisplayStyle::*setter)(const QColor &), const QString &dataKey, const QColor &color);
    bool mayRegisterUndo() const { return !m_inSetFromDictRep; }

    bool m_inSetFromDictRep = false;
};
