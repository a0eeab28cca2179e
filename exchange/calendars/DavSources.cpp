#include "exchange/calendars/DavSources.h"

#include "document/DocumentError.h"
#include "exchange/calendars/CredentialStore.h"
#include "exchange/calendars/DavClient.h"
#include "platform/strings/LocalizedString.h"
#include "platform/strings/StringFormat.h"

#include <memory>

namespace {

std::variant<std::unique_ptr<DavClient>, DavError> client(const DavAccount &account, CredentialStore &passwords,
                                                          const DavStop *stop)
{
    const std::optional<QString> password = passwords.password(account.name());
    if (!password)
        return DavError{account.name(), QStringLiteral("finding the password"),
                        QStringLiteral("no password is kept for the account")};
    auto made = std::make_unique<DavClient>(account, *password);
    made->setStop(stop);
    return made;
}

} // namespace

std::variant<QList<DavCollection>, DavError> DavSources::list(const DavAccount &account, CredentialStore &passwords,
                                                              const DavStop *stop)
{
    std::variant<std::unique_ptr<DavClient>, DavError> made = client(account, passwords, stop);
    if (const DavError *failed = std::get_if<DavError>(&made))
        return *failed;
    return std::get<std::unique_ptr<DavClient>>(made)->collections();
}

std::variant<DavFetch, DavError> DavSources::fetch(const DavAccount &account, CredentialStore &passwords,
                                                   const QStringList &names, const DavStop *stop)
{
    std::variant<std::unique_ptr<DavClient>, DavError> made = client(account, passwords, stop);
    if (const DavError *failed = std::get_if<DavError>(&made))
        return *failed;
    DavClient &dav = *std::get<std::unique_ptr<DavClient>>(made);
    std::variant<QList<DavCollection>, DavError> listed = dav.collections();
    if (const DavError *failed = std::get_if<DavError>(&listed))
        return *failed;
    DavFetch fetched;
    for (const DavCollection &collection : std::get<QList<DavCollection>>(listed))
        if (names.isEmpty() || names.contains(collection.name))
            fetched.collections.append(collection);
    for (const QString &name : names) {
        const bool known = std::any_of(fetched.collections.cbegin(), fetched.collections.cend(),
                                       [&name](const DavCollection &collection) { return collection.name == name; });
        if (!known)
            return DavError{account.name(), QStringLiteral("choosing the collections"),
                            QStringLiteral("the account has none named \"%1\"").arg(name)};
    }
    for (const DavCollection &collection : fetched.collections) {
        std::variant<QList<QByteArray>, DavError> objects = dav.objects(collection);
        if (const DavError *failed = std::get_if<DavError>(&objects))
            return *failed;
        fetched.objects.append(std::get<QList<QByteArray>>(objects));
    }
    return fetched;
}

DocumentError DavSources::refusal(const DavError &error)
{
    DocumentError refusal;
    refusal.code = DocumentErrorCode::EventFileUnreadable;
    refusal.localizedDescription = stringWithFormat(ovString(QStringLiteral("DavAccountFailedDescription")), {error.account});
    refusal.localizedFailureReason = stringWithFormat(ovString(QStringLiteral("DavAccountFailedReason")), {error.step});
    refusal.filePath = error.account;
    refusal.detail = error.detail;
    return refusal;
}
