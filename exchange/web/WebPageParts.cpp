/*
 * Turns the user's texts, links and file names into pieces of page markup and script, as static
 * functions without state. customLink sends the address through linkAddress and falls back to the
 * empty fragment when nothing usable comes back; WebPageWriter calls scriptString for the
 * addresses in its month script.
 */
#include "exchange/web/WebPageParts.h"

#include "elements/html/ElementHtml.h"
#include "elements/html/HtmlText.h"
#include "exchange/web/WebExportSettings.h"

#include <QUrl>

QString WebPageParts::scriptString(const QString &text)
{
    QString quoted;
    quoted.reserve(text.size() + 2);
    quoted += QLatin1Char('"');
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'"' || u == u'\\') {
            quoted += QLatin1Char('\\');
            quoted += c;
        } else if (u < 0x20 || u == u'<' || u == u'>' || u == u'&' || u == 0x2028 || u == 0x2029) {
            quoted += QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0'));
        } else {
            quoted += c;
        }
    }
    quoted += QLatin1Char('"');
    return quoted;
}

QString WebPageParts::linkAddress(const QString &address)
{
    const QString trimmed = address.trimmed();
    const QUrl url(trimmed, QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https") && scheme != QLatin1String("mailto")))
        return {};
    const bool hasTarget = scheme == QLatin1String("mailto") ? !url.path().isEmpty() : !url.host().isEmpty();
    return hasTarget ? htmlEscaped(url.toString(QUrl::FullyEncoded)) : QString();
}

QString WebPageParts::customLink(const WebExportSettings &settings)
{
    const QString address = linkAddress(settings.customLinkUrl());
    if (settings.customLinkTitle().isEmpty() || address.isEmpty())
        return ElementHtml::fragment("HtmlDocumentEmptyCustomLinkTag", {});
    return ElementHtml::fragment("HtmlDocumentCustomLinkTag", {address, htmlEscaped(settings.customLinkTitle())});
}

QString WebPageParts::footer(const WebExportSettings &settings)
{
    if (settings.footerText().isEmpty())
        return {};
    return QStringLiteral("<div class=\"footer\">%1</div>\n").arg(htmlEscapedWithLineBreaks(settings.footerText()));
}
