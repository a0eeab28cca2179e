/*
 * Keeps one table from kind name to factory, which registration fills and make reads, so a kind
 * must be registered before its attachments can be rebuilt. Registering a name again replaces its
 * factory.
 */
#include "platform/text/TextAttachmentKinds.h"

#include <QHash>

namespace {
QHash<QString, TextAttachmentKinds::Factory> &factories()
{
    static QHash<QString, TextAttachmentKinds::Factory> registry;
    return registry;
}
} // namespace

void TextAttachmentKinds::registerKind(const QString &kindName, Factory factory)
{
    factories().insert(kindName, std::move(factory));
}

bool TextAttachmentKinds::isRegistered(const QString &kindName)
{
    return factories().contains(kindName);
}

TextAttachmentPointer TextAttachmentKinds::make(const QString &kindName, const QVariantMap &properties, QString *error)
{
    const auto factory = factories().constFind(kindName);
    if (factory == factories().constEnd()) {
        *error = QStringLiteral("unknown attachment kind \"%1\"").arg(kindName);
        return nullptr;
    }
    TextAttachmentPointer attachment = (*factory)(properties, error);
    // A message from the factory itself is kept; this one only fills in when `error` is empty.
    if (!attachment && error->isEmpty())
        *error = QStringLiteral("attachment of kind \"%1\" could not be rebuilt").arg(kindName);
    return attachment;
}
