#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

class DisplayStyle;

// What a display style asks of the grid it gives a look to, as one of the
// grid's masters or through one of its day layouts. The grid classes live in
// a higher layer and implement this.
class DisplayStyleGridServices
{
public:
    virtual ~DisplayStyleGridServices() = default;

    // The title cells' text colour and font are those of the grid's title
    // text; nothing when the title is empty.
    virtual std::optional<QColor> tileDisplayStyleNeedsTitleColor(const DisplayStyle *style) const = 0;
    virtual std::optional<QFont> tileDisplayStyleNeedsTitleFont(const DisplayStyle *style) const = 0;
    // A title style's new text colour or font, for the whole title text.
    virtual void tileDisplayStyleTextColorChanged(const QColor &color) = 0;
    virtual void tileDisplayStyleFontChanged(const QFont &font) = 0;
    // A day-name style's new font: the day-name band changes height.
    virtual void dayNameDisplayStyleFontChanged(const QFont &font) = 0;

    // One of the grid's masters changed the stored attribute `key` to
    // `value`, or its picture took the values of `calendarImageChange`: the
    // grid copies the change to the unlocked own styles of the master's
    // kind. Called once the change's undo step has closed, never for a
    // change that undo or redo makes.
    virtual void rippleMasterDisplayStyle(DisplayStyle *style, const QVariant &value, const QString &key) = 0;
    virtual void rippleMasterDisplayStyle(DisplayStyle *style, const QVariantMap &calendarImageChange) = 0;

    // The grid's temporary inspection style `style`, standing for cells of
    // the temporary type `type`, took a value for the stored attribute `key`
    // (or a new picture, key "calendarImage"): the grid writes the change
    // into the real styles of those cells.
    virtual void tempDisplayStyleChangedKey(DisplayStyle *style, const QString &key, int type) = 0;
};
