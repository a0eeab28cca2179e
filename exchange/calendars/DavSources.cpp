/*
 * Turns an account into its collections and their objects' text, through a DavClient made for each
 * call. Listing looks the password up first, while fetching is handed one, lists the collections,
 * chooses among them by name and then asks for their objects one collection after another. The
 * first error ends a call and comes back as a value, which refusal turns into what the user is
 * told.
 */
#include "exchange/calendars/DavSources.h"

#include "document/DocumentError.h"
#include "exchange/calendars/CredentialStore.h"
#include "exchange/calendars/DavClient.h"
#include "exchange/import/ImportTexts.h"
#include "platform/strings/LocalizedString.h"
#include "platform/strings/StringFormat.h"

#include <algorithm>

std::variant<QString, DavError> DavSources::password(const DavAccount &account, CredentialStore &passwords)
{
    if (const std::optional<QString> password = passwords.password(account.name()))
        return *password;
    return DavError{account.name(), QStringLiteral("finding the password"),
                    QStringLiteral("no password is kept for the account")};
}

std::variant<QList<DavCollection>, DavError> DavSources::list(const DavAccount &account, CredentialStore &passwords,
                                                              const DavStop *stop)
{
    const std::variant<QString, DavError> found = password(account, passwords);
    if (const DavError *failed = std::get_if<DavError>(&found))
        return *failed;
    DavClient dav(account, std::get<QString>(found));
    dav.setStop(stop);
    return dav.collections();
}

std::variant<DavFetch, DavError> DavSources::fetch(const DavAccount &account, const QString &password,
                                                   const QStringList &names, const DavStop *stop,
                                                   const std::function<void(const DavCollection &, const QByteArray &)> &take)
{
    // One client serves the listing and the objects of each collection. The stop is set before the
    // first request, so that it covers the listing too.
    DavClient dav(account, password);
    dav.setStop(stop);
    std::variant<QList<DavCollection>, DavError> listed = dav.collections();
    if (const DavError *failed = std::get_if<DavError>(&listed))
        return *failed;
    QList<DavCollection> chosen;
    // The result follows the order of the listing, not of `names`. A name given twice chooses its
    // collection once, and two collections of the same name are both chosen.
    for (const DavCollection &collection : std::get<QList<DavCollection>>(listed))
        if (names.isEmpty() || names.contains(collection.name))
            chosen.append(collection);
    const QString choosing = QStringLiteral("choosing the collections");
    // Looking in `chosen` is enough, as it holds each listed collection whose name was asked for.
    // With "Work" and "Home" asked and only "Work" listed, "Home" ends the fetch before an object
    // is requested. Empty `names` skip the loop.
    for (const QString &name : names) {
        const bool known = std::any_of(chosen.cbegin(), chosen.cend(),
                                       [&name](const DavCollection &collection) { return collection.name == name; });
        if (!known)
            return DavError{account.name(), choosing, QStringLiteral("the account has none named \"%1\"").arg(name)};
    }
    // Exactly 100 pass and 101 are refused. Collections kept elsewhere count too, though they are
    // not requested, and so does an account's whole listing when no names were given.
    if (chosen.size() > MostCollections)
        return DavError{account.name(), choosing,
                        QStringLiteral("%1 were chosen, and one import fetches at most %2: choose fewer")
                            .arg(ImportTexts::number(chosen.size()), ImportTexts::number(MostCollections))};
    DavFetch fetched;
    for (const DavCollection &collection : chosen) {
        if (collection.elsewhere) {
            fetched.elsewhere.append(collection);
            continue;
        }
        // `take` runs while the answer is still being read. When a later object or collection
        // fails, the caller has already been handed the earlier ones and gets only the error, so
        // it must be ready to drop them.
        std::optional<DavError> failed =
            dav.objects(collection, [&](const QByteArray &object) { take(collection, object); });
        // Continues the client's own detail, hence the leading comma. The advice is added for an
        // outgrown bound alone, as choosing fewer would not mend another failure.
        if (failed && dav.outgrewItsBound())
            failed->detail += QStringLiteral(", more than one import takes: choose fewer at a time");
        if (failed)
            return *failed;
        fetched.fetched.append(collection);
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
