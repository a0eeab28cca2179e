#pragma once

#include "platform/archive/Archive.h"

#include <QVariantMap>

#include <optional>

class DisplayStyle;

// A day cell's look on the general clipboard: the archive of the display
// style's dictionary form, its picture with it, as the clipboard's only
// content under "DisplayStylePboardType". What comes back is outside input:
// data that is damaged, too deep or too large, or that is not a whole
// display style's form, is refused with a log line saying why.
class DisplayStylePasteboard
{
public:
    // A style's form nests a few levels; a picture's data is one value.
    static constexpr ArchiveLimits Limits{.maxBytes = 16 * 1024 * 1024, .maxDepth = 16, .maxElements = 4096};

    // Whether the clipboard took the style.
    static bool copy(const DisplayStyle &style);
    static bool offers();
    // The copied style's form, checked whole; nothing when there is none or
    // it is refused.
    static std::optional<QVariantMap> pastedLook();
};
