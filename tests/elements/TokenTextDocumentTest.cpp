#include "TokenViewFixture.h"
#include "elements/tokenviews/TokenTextDocument.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/TextConstants.h"

#include <QColor>
#include <QTextBlock>
#include <gtest/gtest.h>

namespace {

class NoteAttachment : public TextAttachment
{
public:
    QString kindName() const override { return QStringLiteral("test.note"); }
    QVariantMap archivedProperties() const override { return {}; }
    QSizeF cellSize(const QFont &) const override { return {4, 4}; }
};

// Two paragraphs in different looks, a token, a marker, a centred style,
// a line break with attributes of its own and an attachment of another kind.
AttributedString richText(const KWTokenPointer &token)
{
    QFont serif(QStringLiteral("DejaVu Serif"), 15);
    serif.setItalic(true);
    const ParagraphStyle centred{TextAlignment::Center, LineBreakMode::TruncatingTail};
    AttributedString text(QStringLiteral("Title "), {{FontAttributeName, serif},
                                                     {ParagraphStyleAttributeName, QVariant::fromValue(centred)},
                                                     {QStringLiteral("CustomKey"), 7}});
    AttributedString pair = *tokenStringWithToken(token);
    pair.addAttributes({{ForegroundColorAttributeName, QColor(10, 20, 30)}});
    text.append(pair);
    text.append(AttributedString(QStringLiteral("\n"), {{UnderlineStyleAttributeName, 1}}));
    text.append(AttributedString(QStringLiteral("link"), {{LinkAttributeName, QStringLiteral("https://example.org/")}}));
    text.append(AttributedString::attributedStringWithAttachment(
        QVariant::fromValue<TextAttachmentPointer>(std::make_shared<NoteAttachment>())));
    return text;
}

} // namespace

TEST(TokenTextDocument, TextReadsBackWithExactlyTheAttributesItWasGiven)
{
    const auto token = OVDateToken::yearToken();
    const AttributedString text = richText(token);
    QTextDocument document;
    TokenTextDocument::setText(&document, text);

    EXPECT_EQ(TokenTextDocument::length(&document), text.length());
    EXPECT_EQ(TokenTextDocument::text(&document), text);
    EXPECT_EQ(TokenTextDocument::text(&document, {5, 4}), text.substring({5, 4}));
    EXPECT_EQ(TokenTextDocument::text(&document, {-3, 100}), text) << "clipped to the text";
    EXPECT_EQ(TokenTextDocument::tokenAttachmentAt(&document, 7)->token(), token);
    EXPECT_TRUE(TokenTextDocument::isMarkerAt(&document, 6));
    EXPECT_EQ(TokenTextDocument::tokenAttachmentAt(&document, 6), nullptr);
    EXPECT_EQ(TokenTextDocument::indexOfTokenTextAttachment(&document, tokenTextAttachmentAtIndex(text, 7).get()), 7);
    EXPECT_EQ(document.blockCount(), 2);
}

TEST(TokenTextDocument, TheDocumentLooksLikeItsAttributes)
{
    QTextDocument document;
    TokenTextDocument::setText(&document, richText(OVDateToken::yearToken()));
    QTextCursor cursor(&document);
    cursor.setPosition(2);
    EXPECT_EQ(cursor.charFormat().font().family(), QStringLiteral("DejaVu Serif"));
    EXPECT_TRUE(cursor.charFormat().font().italic());
    EXPECT_EQ(document.begin().blockFormat().alignment(), Qt::AlignHCenter);
    cursor.setPosition(10);
    EXPECT_TRUE(cursor.charFormat().isAnchor());
    EXPECT_EQ(cursor.charFormat().anchorHref(), QStringLiteral("https://example.org/"));
    EXPECT_EQ(document.characterAt(6), QChar::ObjectReplacementCharacter) << "the marker is a character without width";
}
