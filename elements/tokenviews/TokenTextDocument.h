#pragma once

#include "elements/tokens/KWTokenTextAttachment.h"
#include "elements/tokens/TokenSelectionRules.h"
#include "platform/text/AttributedString.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextFormat>

// The one place where token text and the QTextDocument copy that the token
// text views edit meet.
//
// In the document every character keeps its attributes in its format, so
// text read back has exactly the attributes it was given; the format's fonts,
// colours and underlines are derived from them for drawing only. A token's
// attachment is an object character of TokenObjectType carrying the
// attachment; its marker is an object character of MarkerObjectType, which
// takes no room (the marker itself would be drawn as a box). Paragraph breaks
// read back as "\n"; a paragraph's alignment follows the style of its first
// character.
class TokenTextDocument
{
public:
    static constexpr int TokenObjectType = QTextFormat::UserObject + 1;
    static constexpr int MarkerObjectType = QTextFormat::UserObject + 2;
    static constexpr int AttributesProperty = QTextFormat::UserProperty + 1;
    static constexpr int AttachmentProperty = QTextFormat::UserProperty + 2;

    // Replaces the document's text.
    static void setText(QTextDocument *document, const AttributedString &text);
    // Replaces the cursor's selection as one edit; the cursor ends after the text.
    static void insert(QTextCursor &cursor, const AttributedString &text);

    static AttributedString text(const QTextDocument *document);
    // Document positions are text indexes; the range is clipped to the text.
    static AttributedString text(const QTextDocument *document, TextRange range);
    // The attributes a character typed at the cursor takes.
    static AttributedString::Attributes typingAttributes(const QTextCursor &cursor);

    static int length(const QTextDocument *document);
    // The format of plain characters: the attributes, and what they look like.
    static QTextCharFormat characterFormat(const AttributedString::Attributes &attributes);
    static KWTokenTextAttachmentPointer tokenAttachmentAt(const QTextDocument *document, int index);
    static KWTokenTextAttachmentPointer tokenAttachmentOf(const QTextFormat &format);
    static bool isMarkerAt(const QTextDocument *document, int index);
    // TokenNotFound when the attachment is not in the document.
    static int indexOfTokenTextAttachment(const QTextDocument *document, const KWTokenTextAttachment *attachment);
    // For the editing rules; looks into `document`, which must outlive the answer.
    static TokenPositions positions(const QTextDocument *document);
};
