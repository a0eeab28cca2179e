#pragma once

#include <QSizeF>
#include <QString>

#include <optional>

// What a toolbar description says about one item; every setting is applied
// only when the description gives it.
struct ToolbarItemDescription
{
    std::optional<int> tag;
    std::optional<bool> enabled;
    std::optional<QSizeF> minSize;
    std::optional<QSizeF> maxSize;
    std::optional<bool> autoValidates;
    std::optional<int> visibilityPriority;
    std::optional<QString> imageName;
    // A selector name such as "moveSelectionToFront:".
    std::optional<QString> action;
};
