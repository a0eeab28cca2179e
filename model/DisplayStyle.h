#pragma once

#include "model/ArchivedAttribute.h"
#include "model/Attribute.h"
#include "model/AttributeTable.h"
#include "model/OVManagedObject.h"

#include <QColor>
#include <QFont>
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

    // In the order of the dictionary form.
    struct Attributes : AttributeTable
    {
        using enum AttributeUse;
        ArchivedAttribute<DisplayStyle, QColor> textColor{this, "textColor", "textColorData", &DisplayStyle::setTextColor,
                                                          "ChangeColorActionName", Copied};
        ArchivedAttribute<DisplayStyle, QFont> textFont{this, "textFont", "textFontData", &DisplayStyle::setTextFont,
                                                        "ChangeFontActionName", Copied};
        Attribute<DisplayStyle, float> dayNumberHorizPlacement{this, "dayNumberHorizPlacement", Copied | DefaultWhenNull};
        Attribute<DisplayStyle, float> dayNumberVertPlacement{this, "dayNumberVertPlacement", Copied | DefaultWhenNull};
        Attribute<DisplayStyle, bool> dayNumberCausesWrap{this, "dayNumberCausesWrap", Copied};
        Attribute<DisplayStyle, bool> dayNumberVisible{this, "dayNumberVisible", Copied};
        // 360 and more turns back to 0 (validateValueForKey).
        Attribute<DisplayStyle, float> fillAngle{this, "fillAngle", Copied};
        ArchivedAttribute<DisplayStyle, QColor> fillColor{this, "fillColor", "fillColorData", &DisplayStyle::setFillColor,
                                                          "ChangeColorActionName", Copied};
        ArchivedAttribute<DisplayStyle, QColor> fillEndColor{this, "fillEndColor", "fillEndColorData",
                                                             &DisplayStyle::setFillEndColor, "ChangeColorActionName", Copied};
        Attribute<DisplayStyle, int> fillMode{this, "fillMode", &DisplayStyle::setFillMode, "ChangeFillStyleActionName",
                                              Copied};
        ArchivedAttribute<DisplayStyle, QColor> frameColor{this, "frameColor", "frameColorData",
                                                           &DisplayStyle::setFrameColor, "ChangeColorActionName", Copied};
        Attribute<DisplayStyle, float> frameThickness{this, "frameThickness", &DisplayStyle::setFrameThickness,
                                                      "ChangeFrameThicknessActionName", Copied | DefaultWhenNull};
        Attribute<DisplayStyle, float> frameHorizPlacement{this, "frameHorizPlacement", Copied};
        Attribute<DisplayStyle, float> frameScaleHorizontal{this, "frameScaleHorizontal", Copied};
        Attribute<DisplayStyle, float> frameScaleVertical{this, "frameScaleVertical", Copied};
        Attribute<DisplayStyle, float> frameVertPlacement{this, "frameVertPlacement", Copied};
        Attribute<DisplayStyle, int> shape{this, "shape", &DisplayStyle::setShape, "ChangeFrameShapeActionName", Copied};
        // Named by the shape it serves (setShapeParam1()).
        Attribute<DisplayStyle, float> shapeParam1{this, "shapeParam1", &DisplayStyle::setShapeParam1, nullptr,
                                                   Copied | DefaultWhenNull};
        Attribute<DisplayStyle, float> shapeParam2{this, "shapeParam2", Copied | DefaultWhenNull};
        Attribute<DisplayStyle, float> shapeParam3{this, "shapeParam3", Copied | DefaultWhenNull};
        Attribute<DisplayStyle, bool> imageDrawsInShape{this, "imageDrawsInShape", Copied};
        Attribute<DisplayStyle, bool> locked{this, "locked", Copied};
    };
    static const Attributes &keys();

    int fillMode() const { return value(keys().fillMode); }
    void setFillMode(int mode) { setUndoably(keys().fillMode, mode); }
    // An invalid colour while none is stored.
    QColor fillColor() const { return decodedValue(keys().fillColor); }
    void setFillColor(const QColor &color) { setUndoably(keys().fillColor, color); }
    QColor fillEndColor() const { return decodedValue(keys().fillEndColor); }
    void setFillEndColor(const QColor &color) { setUndoably(keys().fillEndColor, color); }
    int shape() const { return value(keys().shape); }
    void setShape(int shape) { setUndoably(keys().shape, shape); }
    float shapeParam1() const { return value(keys().shapeParam1); }
    void setShapeParam1(float value);
    QColor frameColor() const { return decodedValue(keys().frameColor); }
    void setFrameColor(const QColor &color) { setUndoably(keys().frameColor, color); }
    // 0 means no frame.
    float frameThickness() const { return value(keys().frameThickness); }
    void setFrameThickness(float thickness) { setUndoably(keys().frameThickness, thickness); }
    // Of the day numbers a grid draws in the style; invalid colour and the
    // application's font while none is stored.
    QColor textColor() const { return decodedValue(keys().textColor); }
    void setTextColor(const QColor &color) { setUndoably(keys().textColor, color); }
    QFont textFont() const { return decodedValue(keys().textFont); }
    void setTextFont(const QFont &font) { setUndoably(keys().textFont, font); }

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

    // Not while reading a dictionary.
    bool registersOwnUndo() const override;
    bool validateValueForKey(QVariant &value, const QString &key) override;
    using ManagedObject::didChangeValueForKey;
    void didChangeValueForKey(const QString &key) override;

private:
    bool m_inSetFromDictRep = false;
};
