#pragma once

#include <QString>

class WebExportSettings;

// The small pieces of a web page made from the user's settings and names,
// each safe where it goes: text escaped, link addresses only of the kinds a
// page may follow, file names as quoted script strings in the script.
class WebPageParts
{
public:
    // A quoted script string holding `text`, which nothing in it can end
    // (nor the script element around it).
    static QString scriptString(const QString &text);
    // The address for a link attribute, escaped; empty unless it is an
    // http, https or mailto address with more than its scheme.
    static QString linkAddress(const QString &address);
    // The custom link, or the empty link fragment without a title or a
    // usable address.
    static QString customLink(const WebExportSettings &settings);
    // The footer text in its block, or empty.
    static QString footer(const WebExportSettings &settings);
};
