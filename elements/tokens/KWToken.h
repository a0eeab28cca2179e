#pragma once

#include "elements/tokens/TokenMenu.h"

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

// Which text of a token is asked for: the resolved text of printed output, or
// the text its lozenge shows while the title is edited (which may be
// decorated to tell the forms apart).
enum class TokenTextFor {
    Output,
    UserInterface,
};

// An object in title text whose text is computed each time the text is
// resolved. It sits in the text as two characters, the marker and an
// attachment character carrying a KWTokenTextAttachment (TokenString.h).
//
// Tokens are identities: the text finds "this token" by address, never by
// equal values. The base token shows nothing and has no menu; subclasses give
// their text, menu, and archived fields, and list their class in
// TokenArchive so that archives can make them again.
class KWToken : public QObject
{
    Q_OBJECT
public:
    KWToken() = default;
    ~KWToken() override = default;

    virtual bool hasMenu() const { return false; }
    // Nothing when the token has no menu.
    virtual std::optional<TokenMenu> menu() const { return std::nullopt; }
    // Carries out a choice made from menu().
    virtual void performMenuAction(const TokenMenuItem &item) { Q_UNUSED(item); }

    // Nothing stands for "no text": resolving then keeps the token as it is,
    // while an empty text makes it disappear.
    virtual std::optional<QString> stringValueWithParams(const QVariantMap &params, TokenTextFor use) const;

    // The archived form: the class name and the token's own fields.
    virtual QString className() const;
    virtual QVariantMap archivedFields() const { return {}; }

    // Debugging text.
    virtual QString description() const;

    // Queues KWTokenChangedNotification for this token, coalesced so that the
    // changes of one event-loop turn give one notification.
    void postTokenChanged();
};

using KWTokenPointer = std::shared_ptr<KWToken>;
