#pragma once

#include <QFont>
#include <QString>

// A font family as people and style sheets name it. Where two foundries make
// a family, Qt names it once for each, "URW Bookman [urw]": without the
// foundry it is the family's own name, which Qt still matches.
QString plainFontFamily(const QString &family);

// The generic family a browser falls back to when it lacks the font:
// "monospace" for a fixed-pitch family, "serif" or "sans-serif" by the
// family's name (no font database tells them apart), else by the style the
// font asks for; "sans-serif" when nothing tells.
QString genericFontFamily(const QFont &font);
