#include "elements/tokens/TokenString.h"

#include "elements/tokens/TokenConstants.h"
#include "platform/archive/Archive.h"
#include "platform/text/TextConstants.h"

#include <algorithm>

namespace {

// Token text is a title: a few lines with a few tokens. Pasted or stored
// blobs far beyond that are refused before they are taken apart.
ArchiveLimits tokenTextLimits()
{
    ArchiveLimits limits;
    limits.maxBytes = 1024 * 1024;
    limits.maxDepth = 16;
    limits.maxElements = 64 * 1024;
    return limits;
}

KWTokenTextAttachmentPointer tokenAttachmentOf(const AttributedString::Attributes &attributes)
{
    return std::dynamic_pointer_cast<KWTokenTextAttachment>(
        attributes.value(AttachmentAttributeName).value<TextAttachmentPointer>());
}

// Calls `visit(index, attachment)` for each token attachment in the range,
// walking the runs once.
template<typename Visit>
void forEachTokenAttachment(const AttributedString &text, TextRange range, Visit visit)
{
    const int from = std::max(range.location, 0);
    const int to = std::min(range.end(), text.length());
    int start = 0;
    for (const AttributedString::Run &run : text.runs()) {
        const int end = start + run.length;
        if (end > from && start < to) {
            if (const KWTokenTextAttachmentPointer attachment = tokenAttachmentOf(run.attributes)) {
                for (int i = std::max(start, from); i < std::min(end, to); ++i) {
                    if (text.string().at(i) == QChar(AttachmentCharacter) && !visit(i, attachment))
                        return;
                }
            }
        }
        if (end >= to)
            return;
        start = end;
    }
}

template<typename Matches>
int indexOfFirstAttachment(const AttributedString &text, Matches matches)
{
    int found = TokenNotFound;
    forEachTokenAttachment(text, {0, text.length()}, [&](int index, const KWTokenTextAttachmentPointer &attachment) {
        if (!matches(*attachment))
            return true;
        found = index;
        return false;
    });
    return found;
}

} // namespace

std::optional<AttributedString> tokenStringWithToken(const KWTokenPointer &token)
{
    if (!token)
        return std::nullopt;
    AttributedString text(ZeroWidthNonBreakingSpaceString);
    text.append(AttributedString::attributedStringWithAttachment(
        QVariant::fromValue<TextAttachmentPointer>(std::make_shared<KWTokenTextAttachment>(token))));
    return text;
}

std::optional<QByteArray> tokenStringArchive(const AttributedString &text)
{
    KWTokenTextAttachment::registerKind();
    return Archive::encode(QVariant::fromValue(text));
}

std::optional<AttributedString> tokenStringFromArchive(const QByteArray &data, QString *error)
{
    KWTokenTextAttachment::registerKind();
    const auto refuse = [error](const QString &reason) -> std::optional<AttributedString> {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    ArchiveError archiveError;
    const std::optional<QVariant> value = Archive::decode(data, &archiveError, tokenTextLimits());
    if (!value)
        return refuse(archiveError.message);
    if (value->typeId() != qMetaTypeId<AttributedString>())
        return refuse(QStringLiteral("the archive holds %1, not token text").arg(QString::fromLatin1(value->typeName())));
    const AttributedString text = value->value<AttributedString>();
    for (const AttributedString::Run &run : text.runs()) {
        const QVariant attachment = run.attributes.value(AttachmentAttributeName);
        if (attachment.isValid() && !tokenAttachmentOf(run.attributes))
            return refuse(QStringLiteral("token text may hold no attachment but tokens"));
    }
    return text;
}

KWTokenTextAttachmentPointer tokenTextAttachmentAtIndex(const AttributedString &text, int index)
{
    if (index < 0 || index >= text.length() || text.string().at(index) != QChar(AttachmentCharacter))
        return nullptr;
    return tokenAttachmentOf(text.attributesAt(index));
}

KWTokenPointer tokenAtIndex(const AttributedString &text, int index)
{
    const KWTokenTextAttachmentPointer attachment = tokenTextAttachmentAtIndex(text, index);
    return attachment ? attachment->token() : nullptr;
}

QList<KWTokenTextAttachmentPointer> tokensTextAttachmentsInRange(const AttributedString &text, TextRange range)
{
    QList<KWTokenTextAttachmentPointer> attachments;
    forEachTokenAttachment(text, range, [&](int, const KWTokenTextAttachmentPointer &attachment) {
        attachments.append(attachment);
        return true;
    });
    return attachments;
}

QList<KWTokenPointer> tokensInRange(const AttributedString &text, TextRange range)
{
    QList<KWTokenPointer> found;
    forEachTokenAttachment(text, range, [&](int, const KWTokenTextAttachmentPointer &attachment) {
        if (attachment->token())
            found.append(attachment->token());
        return true;
    });
    return found;
}

QList<KWTokenTextAttachmentPointer> tokenTextAttachments(const AttributedString &text)
{
    return tokensTextAttachmentsInRange(text, {0, text.length()});
}

QList<KWTokenPointer> tokens(const AttributedString &text)
{
    return tokensInRange(text, {0, text.length()});
}

int indexOfToken(const AttributedString &text, const KWToken *token)
{
    return indexOfFirstAttachment(text, [token](const KWTokenTextAttachment &attachment) {
        return token && attachment.token().get() == token;
    });
}

int indexOfTokenTextAttachment(const AttributedString &text, const KWTokenTextAttachment *attachment)
{
    return indexOfFirstAttachment(text, [attachment](const KWTokenTextAttachment &candidate) {
        return &candidate == attachment;
    });
}

AttributedString::Attributes attributesForTokenAtIndex(const AttributedString &text, int index)
{
    const QString &string = text.string();
    for (int i = std::min(index, text.length()) - 1; i >= 0; --i) {
        if (string.at(i) != QChar(AttachmentCharacter))
            return text.attributesAt(i);
    }
    for (int i = std::max(index + 1, 0); i < text.length(); ++i) {
        if (string.at(i) != QChar(AttachmentCharacter))
            return text.attributesAt(i);
    }
    return {};
}

AttributedString displayableAttributedStringWithParams(const AttributedString &text, const QVariantMap &params)
{
    AttributedString result = text;
    int shift = 0; // how much longer the result is than the text before the current index
    forEachTokenAttachment(text, {0, text.length()}, [&](int index, const KWTokenTextAttachmentPointer &attachment) {
        if (!attachment->token())
            return true;
        const std::optional<QString> value = attachment->token()->stringValueWithParams(params, TokenTextFor::Output);
        if (!value)
            return true;
        result.replaceCharacters({index + shift, 1}, AttributedString(*value, attributesForTokenAtIndex(text, index)));
        shift += int(value->size()) - 1;
        return true;
    });
    return result;
}

QString plainTextWithParams(const AttributedString &text, const QVariantMap &params)
{
    return displayableAttributedStringWithParams(text, params).string();
}

void replaceCharactersInRange(AttributedString &text, TextRange range, const KWTokenPointer &token)
{
    if (const std::optional<AttributedString> tokenString = tokenStringWithToken(token))
        text.replaceCharacters(range, *tokenString);
}

void appendToken(AttributedString &text, const KWTokenPointer &token)
{
    replaceCharactersInRange(text, {text.length(), 0}, token);
}
