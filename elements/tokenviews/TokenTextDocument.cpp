#include "elements/tokenviews/TokenTextDocument.h"

#include "elements/tokens/TokenConstants.h"
#include "elements/tokens/TokenString.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/TextConstants.h"

#include <QColor>
#include <QFont>
#include <QTextBlock>

namespace {

const QString ObjectCharacter(QChar::ObjectReplacementCharacter);

Qt::Alignment qtAlignment(TextAlignment alignment)
{
    switch (alignment) {
    case TextAlignment::Right:
        return Qt::AlignRight;
    case TextAlignment::Center:
        return Qt::AlignHCenter;
    case TextAlignment::Justified:
        return Qt::AlignJustify;
    case TextAlignment::Left:
        return Qt::AlignLeft | Qt::AlignAbsolute;
    case TextAlignment::Natural:
        break;
    }
    return Qt::AlignLeading;
}

QTextCharFormat markerFormat(QTextCharFormat format)
{
    format.setObjectType(TokenTextDocument::MarkerObjectType);
    return format;
}

QTextCharFormat tokenFormat(QTextCharFormat format, const KWTokenTextAttachmentPointer &attachment)
{
    format.setObjectType(TokenTextDocument::TokenObjectType);
    format.setProperty(TokenTextDocument::AttachmentProperty, QVariant::fromValue<TextAttachmentPointer>(attachment));
    // Centred on the text around it rather than standing on its baseline.
    format.setVerticalAlignment(QTextCharFormat::AlignMiddle);
    return format;
}

void insertRun(QTextCursor &cursor, QStringView characters, AttributedString::Attributes attributes)
{
    const KWTokenTextAttachmentPointer attachment = std::dynamic_pointer_cast<KWTokenTextAttachment>(
        attributes.value(AttachmentAttributeName).value<TextAttachmentPointer>());
    if (attachment)
        attributes.remove(AttachmentAttributeName);
    const QTextCharFormat plain = TokenTextDocument::characterFormat(attributes);
    QString segment;
    const auto flush = [&] {
        if (!segment.isEmpty())
            cursor.insertText(segment, plain);
        segment.clear();
    };
    for (const QChar c : characters) {
        if (c == u'\n') {
            flush();
            cursor.insertBlock(cursor.blockFormat(), plain);
        } else if (c == QChar(TokenMarkerCharacter)) {
            flush();
            cursor.insertText(ObjectCharacter, markerFormat(plain));
        } else if (c == QChar(AttachmentCharacter) && attachment) {
            flush();
            cursor.insertText(ObjectCharacter, tokenFormat(plain, attachment));
        } else {
            segment.append(c);
        }
    }
    flush();
}

AttributedString::Attributes attributesOf(const QTextFormat &format)
{
    return format.property(TokenTextDocument::AttributesProperty).toMap();
}

// The format of the character at `index`; invalid outside the text.
QTextCharFormat formatAt(const QTextDocument *document, int index)
{
    const QTextBlock block = document->findBlock(index);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (index >= fragment.position() && index < fragment.position() + fragment.length())
            return fragment.charFormat();
    }
    return {};
}

void appendFragment(AttributedString &text, const QTextFragment &fragment, TextRange range)
{
    const int from = std::max(fragment.position(), range.location);
    const int to = std::min(fragment.position() + fragment.length(), range.end());
    if (from >= to)
        return;
    const QTextCharFormat format = fragment.charFormat();
    const AttributedString::Attributes attributes = attributesOf(format);
    const QString characters = fragment.text().mid(from - fragment.position(), to - from);
    if (format.objectType() == TokenTextDocument::MarkerObjectType) {
        text.append(AttributedString(QString(characters.size(), QChar(TokenMarkerCharacter)), attributes));
    } else if (format.objectType() == TokenTextDocument::TokenObjectType) {
        AttributedString::Attributes withAttachment = attributes;
        withAttachment.insert(AttachmentAttributeName, format.property(TokenTextDocument::AttachmentProperty));
        text.append(AttributedString(characters, withAttachment));
    } else {
        text.append(AttributedString(characters, attributes));
    }
}

void alignParagraphs(QTextDocument *document)
{
    QTextCursor cursor(document);
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QVariant style = attributesOf(formatAt(document, block.position())).value(ParagraphStyleAttributeName);
        if (!style.isValid())
            continue;
        cursor.setPosition(block.position());
        QTextBlockFormat format = block.blockFormat();
        format.setAlignment(qtAlignment(style.value<ParagraphStyle>().alignment));
        cursor.setBlockFormat(format);
    }
}

} // namespace

QTextCharFormat TokenTextDocument::characterFormat(const AttributedString::Attributes &attributes)
{
    QTextCharFormat format;
    format.setProperty(AttributesProperty, attributes);
    if (const QVariant font = attributes.value(FontAttributeName); font.typeId() == QMetaType::QFont)
        format.setFont(font.value<QFont>(), QTextCharFormat::FontPropertiesSpecifiedOnly);
    if (const QVariant color = attributes.value(ForegroundColorAttributeName); color.typeId() == QMetaType::QColor)
        format.setForeground(color.value<QColor>());
    if (const QVariant underline = attributes.value(UnderlineStyleAttributeName); underline.isValid())
        format.setFontUnderline(underline.toInt() != 0);
    if (const QVariant link = attributes.value(LinkAttributeName); link.typeId() == QMetaType::QString) {
        format.setAnchor(true);
        format.setAnchorHref(link.toString());
    }
    return format;
}

void TokenTextDocument::setText(QTextDocument *document, const AttributedString &text)
{
    document->clear();
    QTextCursor cursor(document);
    insert(cursor, text);
    alignParagraphs(document);
}

void TokenTextDocument::insert(QTextCursor &cursor, const AttributedString &text)
{
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    int start = 0;
    for (const AttributedString::Run &run : text.runs()) {
        insertRun(cursor, QStringView(text.string()).mid(start, run.length), run.attributes);
        start += run.length;
    }
    cursor.endEditBlock();
}

AttributedString TokenTextDocument::text(const QTextDocument *document)
{
    return text(document, {0, length(document)});
}

AttributedString TokenTextDocument::text(const QTextDocument *document, TextRange range)
{
    const int end = std::min(range.end(), length(document));
    range = {std::max(range.location, 0), 0};
    range.length = std::max(end - range.location, 0);
    AttributedString result;
    for (QTextBlock block = document->findBlock(range.location); block.isValid() && block.position() <= range.end();
         block = block.next()) {
        const int breakBefore = block.position() - 1;
        if (breakBefore >= range.location && breakBefore < range.end())
            result.append(AttributedString(QStringLiteral("\n"), attributesOf(block.charFormat())));
        for (auto it = block.begin(); !it.atEnd(); ++it)
            appendFragment(result, it.fragment(), range);
    }
    return result;
}

AttributedString::Attributes TokenTextDocument::typingAttributes(const QTextCursor &cursor)
{
    return attributesOf(cursor.charFormat());
}

int TokenTextDocument::length(const QTextDocument *document)
{
    return document->characterCount() - 1;
}

KWTokenTextAttachmentPointer TokenTextDocument::tokenAttachmentOf(const QTextFormat &format)
{
    if (format.objectType() != TokenObjectType)
        return nullptr;
    return std::dynamic_pointer_cast<KWTokenTextAttachment>(
        format.property(AttachmentProperty).value<TextAttachmentPointer>());
}

KWTokenTextAttachmentPointer TokenTextDocument::tokenAttachmentAt(const QTextDocument *document, int index)
{
    if (index < 0 || index >= length(document) || document->characterAt(index) != QChar::ObjectReplacementCharacter)
        return nullptr;
    return tokenAttachmentOf(formatAt(document, index));
}

bool TokenTextDocument::isMarkerAt(const QTextDocument *document, int index)
{
    return index >= 0 && index < length(document) && document->characterAt(index) == QChar::ObjectReplacementCharacter
           && formatAt(document, index).objectType() == MarkerObjectType;
}

int TokenTextDocument::indexOfTokenTextAttachment(const QTextDocument *document, const KWTokenTextAttachment *attachment)
{
    if (!attachment)
        return TokenNotFound;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (tokenAttachmentOf(fragment.charFormat()).get() == attachment)
                return fragment.position() + int(fragment.text().indexOf(ObjectCharacter));
        }
    }
    return TokenNotFound;
}

TokenPositions TokenTextDocument::positions(const QTextDocument *document)
{
    return {
        length(document),
        [document](int index) {
            const KWTokenTextAttachmentPointer attachment = tokenAttachmentAt(document, index);
            return attachment && attachment->token();
        },
        [document](int index) { return isMarkerAt(document, index); },
    };
}
