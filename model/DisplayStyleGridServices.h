#pragma once

#include <QColor>
#include <QFont>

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
};
