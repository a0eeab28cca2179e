#pragma once

#include "elements/tokens/KWToken.h"
#include "platform/text/TextAttachment.h"

// The attachment that carries a token in styled text. Each token character of
// a text has its own attachment, so a view can tell two lozenges of one token
// apart; an attachment may be empty (an archive that held no token).
//
// Archived as its token's class and fields under "token" (TokenArchive);
// nothing when it has no token.
class KWTokenTextAttachment : public TextAttachment
{
public:
    explicit KWTokenTextAttachment(KWTokenPointer token = {});

    const KWTokenPointer &token() const { return m_token; }
    void setToken(KWTokenPointer token) { m_token = std::move(token); }

    QString kindName() const override;
    QVariantMap archivedProperties() const override;
    // The lozenge's size, which does not follow the text's font.
    QSizeF cellSize(const QFont &font) const override;

    // Makes the kind known to archives; done by every attachment made, and
    // needed before text holding tokens is read from an archive.
    static void registerKind();

private:
    KWTokenPointer m_token;
};

using KWTokenTextAttachmentPointer = std::shared_ptr<KWTokenTextAttachment>;
