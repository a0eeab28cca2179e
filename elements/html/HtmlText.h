#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <optional>

// Text and values from the document on their way into a published page.
// Titles and names are the user's: nothing of them may turn into markup.

// `&`, `<`, `>`, `"` and `'` as entities: safe between tags and inside a
// quoted attribute.
QString htmlEscaped(const QString &text);
// Escaped text whose line breaks (LF, CR LF) become <br> tags.
QString htmlEscapedWithLineBreaks(const QString &text);
// A relative address, each path component percent-encoded: a "#" or "?" of
// a file name is part of the name, not a fragment or query.
QString relativeAddress(const QString &relativePath);
// A relative address escaped for a quoted attribute.
QString htmlLinkAttribute(const QString &relativePath);
// An image tag showing the picture at a relative link (htmlLinkAttribute).
// Its text alternative is empty: the pictures beside a title or a note's
// text add nothing a reader must hear, and HTML5 requires the attribute.
QString htmlImageTag(const QString &relativePath);
// A colour as CSS takes it, "#RRGGBB"; none for a colour HTML cannot show.
std::optional<QString> cssColorValue(const QColor &color);
// The same, or "rgba(R, G, B, A)" for a colour that lets what is under it
// show through.
std::optional<QString> cssTranslucentColorValue(const QColor &color);
// A length for a style declaration: infinite or unknown lengths are 0.
double cssLengthValue(double length);
// A font's family for a style attribute, as CSS lists it: the family's plain
// name (without Qt's foundry) in single quotes, then the generic family the
// browser falls back to, "'URW Bookman', serif". Nothing is left in the name
// that could end the quotes, the declaration or the tag (quotes, semicolons,
// angle brackets, backslashes, control characters) and `&` is escaped. A font
// without a family name gives the generic family alone.
QString cssFontFamilyValue(const QFont &font);
// A font's size in points for a style declaration: its point size, else its
// pixel size (a pixel a point on our pages), else 0.
double cssFontSizeValue(const QFont &font);
