#pragma once

#include "platform/text/TextAttachment.h"

#include <functional>

// The registry of attachment kinds that archives may hold, keyed by kind name.
// A factory rebuilds a fresh attachment from archived properties, or answers
// null (with a message in `error`) when the properties do not make one.
class TextAttachmentKinds
{
public:
    using Factory = std::function<TextAttachmentPointer(const QVariantMap &properties, QString *error)>;

    static void registerKind(const QString &kindName, Factory factory);
    static bool isRegistered(const QString &kindName);

    // Null with a message in `error` for an unknown kind or a failing factory.
    static TextAttachmentPointer make(const QString &kindName, const QVariantMap &properties, QString *error);
};
