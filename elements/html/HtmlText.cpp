#include "elements/html/HtmlText.h"

#include "graphics/ColorAdditions.h"
#include "platform/text/FontFamilyName.h"

#include <QHash>
#include <QRegularExpression>
#include <QUrl>

#include <cmath>

QString htmlEscaped(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            escaped += QLatin1String("&amp;");
            break;
        case '<':
            escaped += QLatin1String("&lt;");
            break;
        case '>':
            escaped += QLatin1String("&gt;");
            break;
        case '"':
            escaped += QLatin1String("&quot;");
            break;
        case '\'':
            escaped += QLatin1String("&#39;");
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

QString htmlEscapedWithLineBreaks(const QString &text)
{
    QString escaped = htmlEscaped(text);
    escaped.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    escaped.remove(QLatin1Char('\r'));
    return escaped;
}

QString relativeAddress(const QString &relativePath)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(relativePath, "/"));
}

QString htmlLinkAttribute(const QString &relativePath)
{
    return htmlEscaped(relativeAddress(relativePath));
}

QString htmlImageTag(const QString &relativePath)
{
    return QStringLiteral("<img src=\"%1\" alt=\"\">").arg(htmlLinkAttribute(relativePath));
}

std::optional<QString> cssColorValue(const QColor &color)
{
    static const QRegularExpression hexColor(QStringLiteral("^#[0-9A-F]{6}$"));
    const QString value = rgbHtmlRepresentation(color);
    if (!hexColor.match(value).hasMatch())
        return std::nullopt;
    return value;
}

std::optional<QString> cssTranslucentColorValue(const QColor &color)
{
    const std::optional<QString> opaque = cssColorValue(color);
    if (!opaque || color.alpha() == 255)
        return opaque;
    const QColor rgb = color.toRgb();
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(rgb.red())
        .arg(rgb.green())
        .arg(rgb.blue())
        .arg(QString::number(rgb.alphaF(), 'f', 2));
}

double cssLengthValue(double length)
{
    return std::isfinite(length) ? length : 0;
}

namespace {

// The family's CSS as written, its name kept from leaving its quotes.
QString cssFontFamilyText(const QFont &font)
{
    const QString family = plainFontFamily(font.family());
    const QString generic = genericFontFamily(font);
    QString kept;
    kept.reserve(family.size());
    for (const QChar c : family) {
        switch (c.unicode()) {
        case '"':
        case '\'':
        case ';':
        case '<':
        case '>':
        case '\\':
            break;
        default:
            if (!c.isNonCharacter() && c.category() != QChar::Other_Control)
                kept += c;
        }
    }
    kept = kept.trimmed();
    if (kept.isEmpty())
        return generic;
    return QLatin1Char('\'') + htmlEscaped(kept) + QStringLiteral("', ") + generic;
}

} // namespace

QString cssFontFamilyValue(const QFont &font)
{
    // Asked for every text of a published page, of a few fonts: the font
    // database is asked once a font.
    thread_local QHash<std::pair<QString, int>, QString> written;
    const std::pair<QString, int> key{font.family(), int(font.styleHint())};
    if (const auto found = written.constFind(key); found != written.constEnd())
        return *found;
    const QString value = cssFontFamilyText(font);
    written.insert(key, value);
    return value;
}

double cssFontSizeValue(const QFont &font)
{
    if (font.pointSizeF() > 0)
        return cssLengthValue(font.pointSizeF());
    return font.pixelSize() > 0 ? font.pixelSize() : 0;
}
