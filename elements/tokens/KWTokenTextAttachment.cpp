#include "elements/tokens/KWTokenTextAttachment.h"

#include "elements/tokens/TokenArchive.h"
#include "elements/tokens/TokenConstants.h"
#include "elements/tokens/TokenLozengeGeometry.h"
#include "platform/text/TextAttachmentKinds.h"

namespace {

TextAttachmentPointer attachmentFromArchive(const QVariantMap &properties, QString *error)
{
    auto attachment = std::make_shared<KWTokenTextAttachment>();
    QVariantMap rest = properties;
    if (rest.contains(TokenArchiveTokenKey)) {
        KWTokenPointer token = TokenArchive::unarchive(rest.take(TokenArchiveTokenKey), error);
        if (!token)
            return nullptr;
        attachment->setToken(std::move(token));
    }
    if (!rest.isEmpty()) {
        *error = QStringLiteral("token attachment: unknown field \"%1\"").arg(rest.firstKey());
        return nullptr;
    }
    return attachment;
}

} // namespace

KWTokenTextAttachment::KWTokenTextAttachment(KWTokenPointer token)
    : m_token(std::move(token))
{
    registerKind();
}

QString KWTokenTextAttachment::kindName() const
{
    return KWTokenTextAttachmentKind;
}

QVariantMap KWTokenTextAttachment::archivedProperties() const
{
    if (!m_token)
        return {};
    return {{TokenArchiveTokenKey, TokenArchive::archive(*m_token)}};
}

QSizeF KWTokenTextAttachment::cellSize(const QFont &font) const
{
    Q_UNUSED(font);
    return TokenLozengeGeometry::cellSize(m_token.get());
}

void KWTokenTextAttachment::registerKind()
{
    static const bool registered = [] {
        TextAttachmentKinds::registerKind(KWTokenTextAttachmentKind, attachmentFromArchive);
        return true;
    }();
    Q_UNUSED(registered);
}
