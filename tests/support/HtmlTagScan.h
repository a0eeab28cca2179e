#pragma once

#include <QList>
#include <QMap>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// Reads published markup by the strict rules our writers keep to, so a test
// can tell what a browser would take for an element, an attribute or a style
// declaration: tags of letters and digits, attributes only in double quotes,
// text with no bare angle bracket and no ampersand that is not an entity.
// Anything else is a fault, named by where it was found.
struct HtmlScan
{
    struct Tag
    {
        QString name;
        bool closing = false;
        // Values with their entities read.
        QMap<QString, QString> attributes;
    };
    QList<Tag> tags;
    // The text between tags, entities read, in order.
    QStringList texts;
    QStringList faults;

    QString allText() const { return texts.join(QString()); }
};

inline QString htmlUnescaped(const QString &text, QStringList &faults)
{
    static const QRegularExpression entity(QStringLiteral("&(amp|lt|gt|quot|#39);"));
    static const QMap<QString, QString> characters{{QStringLiteral("amp"), QStringLiteral("&")},
                                                   {QStringLiteral("lt"), QStringLiteral("<")},
                                                   {QStringLiteral("gt"), QStringLiteral(">")},
                                                   {QStringLiteral("quot"), QStringLiteral("\"")},
                                                   {QStringLiteral("#39"), QStringLiteral("'")}};
    QString plain;
    for (qsizetype at = 0; at < text.size();) {
        if (text.at(at) != QLatin1Char('&')) {
            plain += text.at(at++);
            continue;
        }
        const QRegularExpressionMatch match = entity.match(text, at, QRegularExpression::NormalMatch,
                                                               QRegularExpression::AnchorAtOffsetMatchOption);
        if (!match.hasMatch()) {
            faults << QStringLiteral("a bare ampersand at %1").arg(at);
            plain += text.at(at++);
            continue;
        }
        plain += characters.value(match.captured(1));
        at += match.capturedLength();
    }
    return plain;
}

inline HtmlScan scanHtml(const QString &html)
{
    static const QRegularExpression tagStart(QStringLiteral("<(/?)([A-Za-z][A-Za-z0-9]*)"));
    static const QRegularExpression attribute(QStringLiteral("\\s+([A-Za-z-]+)=\"([^\"<]*)\""));
    static const QRegularExpression tagEnd(QStringLiteral("\\s*/?>"));
    const auto anchored = [&html](const QRegularExpression &pattern, qsizetype at) {
        return pattern.match(html, at, QRegularExpression::NormalMatch,
                                 QRegularExpression::AnchorAtOffsetMatchOption);
    };
    HtmlScan scan;
    for (qsizetype at = 0; at < html.size();) {
        const qsizetype open = html.indexOf(QLatin1Char('<'), at);
        const QString text = html.mid(at, (open < 0 ? html.size() : open) - at);
        if (text.contains(QLatin1Char('>')))
            scan.faults << QStringLiteral("a bare > in text before %1").arg(open);
        if (!text.isEmpty())
            scan.texts << htmlUnescaped(text, scan.faults);
        if (open < 0)
            break;
        const QRegularExpressionMatch start = anchored(tagStart, open);
        if (!start.hasMatch()) {
            scan.faults << QStringLiteral("a bare < at %1").arg(open);
            at = open + 1;
            continue;
        }
        HtmlScan::Tag tag{start.captured(2).toLower(), !start.captured(1).isEmpty(), {}};
        at = open + start.capturedLength();
        for (QRegularExpressionMatch pair = anchored(attribute, at); pair.hasMatch(); pair = anchored(attribute, at)) {
            tag.attributes.insert(pair.captured(1).toLower(), htmlUnescaped(pair.captured(2), scan.faults));
            at += pair.capturedLength();
        }
        const QRegularExpressionMatch end = anchored(tagEnd, at);
        if (!end.hasMatch()) {
            scan.faults << QStringLiteral("tag <%1> broken at %2").arg(tag.name).arg(at);
            const qsizetype close = html.indexOf(QLatin1Char('>'), at);
            at = close < 0 ? html.size() : close + 1;
        } else {
            at += end.capturedLength();
        }
        scan.tags << tag;
    }
    return scan;
}

// The declarations of a style attribute as (property, value) pairs, split at
// semicolons outside quoted strings; an unclosed quote is a fault.
inline QList<QPair<QString, QString>> cssDeclarations(const QString &style, QStringList &faults)
{
    QList<QPair<QString, QString>> declarations;
    QStringList parts;
    QString part;
    QChar quote;
    for (const QChar c : style) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            parts << part;
            part.clear();
            continue;
        }
        part += c;
    }
    if (!quote.isNull())
        faults << QStringLiteral("an unclosed quote in \"%1\"").arg(style);
    parts << part;
    for (const QString &declaration : parts) {
        if (declaration.trimmed().isEmpty())
            continue;
        const qsizetype colon = declaration.indexOf(QLatin1Char(':'));
        if (colon < 0) {
            faults << QStringLiteral("no property in \"%1\"").arg(declaration);
            continue;
        }
        declarations.append({declaration.left(colon).trimmed(), declaration.mid(colon + 1).trimmed()});
    }
    return declarations;
}
