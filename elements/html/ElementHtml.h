#pragma once

#include <QString>
#include <QVariantMap>

class AttributedString;
class DisplayItem;

// A page element on a published page: an absolutely placed block whose CSS
// declarations give its place, size, frame and fill. Elements that HTML
// cannot draw (turned, or framed in a shape other than the rounded
// rectangles) go into the page's picture instead.
class ElementHtml
{
public:
    static bool representable(const DisplayItem &item);
    // The declarations from the "OVWebExportStrings" fragments, for the
    // options of HtmlConstants.h; every value checked for CSS.
    static QString style(const DisplayItem &item, const QVariantMap &options);
    // A title as the element's page shows it (titleForDisplay, its date
    // tokens resolved), as text of a published page: escaped, its lines kept.
    static QString titleText(const AttributedString &shownTitle);
    // A fragment of "OVWebExportStrings" filled with the arguments.
    static QString fragment(const char *key, const QVariantList &arguments);
};
