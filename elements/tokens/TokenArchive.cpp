#include "elements/tokens/TokenArchive.h"

#include "elements/ElementsLogging.h"
#include "elements/tokens/OVDateToken.h"
#include "elements/tokens/TokenConstants.h"

#include <QHash>

#include <functional>

namespace {

using TokenFactory = std::function<KWTokenPointer(const QVariantMap &fields, QString *error)>;

KWTokenPointer plainToken(const QVariantMap &fields, QString *error)
{
    if (!fields.isEmpty()) {
        *error = QStringLiteral("a plain token has no fields");
        return nullptr;
    }
    return std::make_shared<KWToken>();
}

const QHash<QString, TokenFactory> &factories()
{
    static const QHash<QString, TokenFactory> table{
        {QStringLiteral("KWToken"), plainToken},
        {QStringLiteral("OVDateToken"), OVDateToken::fromArchivedFields},
    };
    return table;
}

} // namespace

QVariantMap TokenArchive::archive(const KWToken &token)
{
    QVariantMap map = token.archivedFields();
    map.insert(TokenArchiveClassKey, token.className());
    return map;
}

KWTokenPointer TokenArchive::unarchive(const QVariant &value, QString *error)
{
    if (value.typeId() != QMetaType::QVariantMap) {
        *error = QStringLiteral("a token is archived as a dictionary");
        return nullptr;
    }
    QVariantMap fields = value.toMap();
    const QVariant className = fields.take(TokenArchiveClassKey);
    const auto factory = factories().constFind(className.toString());
    if (className.typeId() != QMetaType::QString || factory == factories().constEnd()) {
        *error = QStringLiteral("unknown token class \"%1\"").arg(className.toString());
        return nullptr;
    }
    return (*factory)(fields, error);
}

KWTokenPointer TokenArchive::copyOfToken(const KWToken &token)
{
    QString error;
    KWTokenPointer copy = unarchive(archive(token), &error);
    if (!copy)
        qCWarning(elementsLog) << "TokenArchive::copyOfToken:" << error;
    return copy;
}
