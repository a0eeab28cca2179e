#pragma once

#include "elements/tokens/KWToken.h"
#include "elements/tokens/KWTokenTextAttachment.h"
#include "platform/text/AttributedString.h"

#include <QByteArray>
#include <QList>
#include <QVariantMap>

#include <optional>

// Token text: styled text in which each token is two characters, the marker
// (ZeroWidthNonBreakingSpaceString, never drawn) and an attachment character
// whose attachment is a KWTokenTextAttachment. The token text views keep the
// two together; the lookups here look only at attachment characters and never
// need the marker.

// What index lookups answer when nothing is found.
inline constexpr int TokenNotFound = -1;

// The marker and an attachment carrying `token`, without other attributes
// (the inserting view gives them its typing attributes). Nothing for a null token.
std::optional<AttributedString> tokenStringWithToken(const KWTokenPointer &token);

// The archived form of token text, as documents and the clipboard hold it;
// nothing when the text holds an attachment of a kind without one.
std::optional<QByteArray> tokenStringArchive(const AttributedString &text);
// Reads token text back, strictly, as for data from outside: anything but
// token text (damaged bytes, another type, an attachment other than a
// token's, too deep or too large) answers nothing, with the reason in `error`.
std::optional<AttributedString> tokenStringFromArchive(const QByteArray &data, QString *error = nullptr);

// The token attachment at `index`; null past the end or on other characters.
KWTokenTextAttachmentPointer tokenTextAttachmentAtIndex(const AttributedString &text, int index);
KWTokenPointer tokenAtIndex(const AttributedString &text, int index);

// Every token attachment (token) in the range, in text order; the range is
// clipped to the text.
QList<KWTokenTextAttachmentPointer> tokensTextAttachmentsInRange(const AttributedString &text, TextRange range);
QList<KWTokenPointer> tokensInRange(const AttributedString &text, TextRange range);
QList<KWTokenTextAttachmentPointer> tokenTextAttachments(const AttributedString &text);
QList<KWTokenPointer> tokens(const AttributedString &text);

// The index of the first attachment character holding this very object (not
// an equal one); TokenNotFound when none does.
int indexOfToken(const AttributedString &text, const KWToken *token);
int indexOfTokenTextAttachment(const AttributedString &text, const KWTokenTextAttachment *attachment);

// The attributes a token's resolved text takes: those of the nearest
// character before it that is not an attachment character (normally its
// marker), else of the nearest such character after it, else none.
AttributedString::Attributes attributesForTokenAtIndex(const AttributedString &text, int index);

// A copy with every token replaced by its text for output, in
// attributesForTokenAtIndex(); markers stay (they are not drawn), a token
// without text stays as it is, one with empty text disappears.
AttributedString displayableAttributedStringWithParams(const AttributedString &text, const QVariantMap &params);
QString plainTextWithParams(const AttributedString &text, const QVariantMap &params);

// Replaces the range by tokenStringWithToken(token); nothing for a null token.
void replaceCharactersInRange(AttributedString &text, TextRange range, const KWTokenPointer &token);
void appendToken(AttributedString &text, const KWTokenPointer &token);
