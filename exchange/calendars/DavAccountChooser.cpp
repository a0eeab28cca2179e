/*
 * Leads the user from the account sheet to the collections sheet and returns the account with the
 * names ticked. The password goes into a store in memory first, which the listing is given and the
 * later fetch can use again; the keyring is written only after the second sheet. The listing runs
 * as a callback of that sheet, so its failure is kept in a local and handled once the sheet has
 * closed.
 */
#include "exchange/calendars/DavAccountChooser.h"

#include "exchange/ExchangeLog.h"
#include "exchange/calendars/CalendarImportPanels.h"
#include "exchange/calendars/ServerFetch.h"
#include "document/DocumentError.h"
#include "platform/settings/UserSettings.h"

namespace {

// The settings that remember the last account of each kind (never its password).
QString accountAddressKey(DavAccount::Kind kind)
{
    return kind == DavAccount::Kind::Calendars ? QStringLiteral("CalendarServerAddress")
                                               : QStringLiteral("AddressServerAddress");
}

QString accountUserKey(DavAccount::Kind kind)
{
    return kind == DavAccount::Kind::Calendars ? QStringLiteral("CalendarServerUser")
                                               : QStringLiteral("AddressServerUser");
}

} // namespace

DavAccountChooser::DavAccountChooser(CalendarImportPanels &panels, CredentialStore &keyring, ServerFetch &server,
                                     QWidget *window)
    : m_panels(panels)
    , m_keyring(keyring)
    , m_server(server)
    , m_window(window)
{
}

std::optional<ChosenCollections> DavAccountChooser::choose(DavAccount::Kind kind)
{
    UserSettings &settings = UserSettings::standard();
    ChosenCollections chosen;
    chosen.account.kind = kind;
    chosen.account.address = QUrl(settings.stringForKey(accountAddressKey(kind)));
    chosen.account.user = settings.stringForKey(accountUserKey(kind));
    QString typed;
    if (!m_panels.runAccountSheet(chosen.account, typed, m_window))
        return std::nullopt;
    // Remembered as soon as the sheet is confirmed, so a failed listing does not make the user
    // fill it in again. User info in the address is left out because it may hold a password.
    settings.setObject(chosen.account.address.toString(QUrl::RemoveUserInfo), accountAddressKey(kind));
    settings.setObject(chosen.account.user, accountUserKey(kind));

    // Taken after the sheet, which may have changed address or user; this name is the key in both
    // password stores.
    const QString account = chosen.account.name();
    if (!typed.isEmpty())
        m_passwords.setPassword(account, typed);
    else if (const std::optional<QString> kept = m_keyring.password(account))
        m_passwords.setPassword(account, *kept);

    std::optional<DavError> failure;
    const auto list = [&]() -> std::optional<QStringList> {
        const std::variant<QList<DavCollection>, DavError> listed = m_server.list(chosen.account, m_passwords);
        if (const DavError *failed = std::get_if<DavError>(&listed)) {
            failure = *failed;
            return std::nullopt;
        }
        QStringList names;
        for (const DavCollection &collection : std::get<QList<DavCollection>>(listed))
            names.append(collection.name);
        names.sort();
        return names;
    };
    QList<CollectionChoice> collections;
    const bool confirmed = m_panels.runCollectionsSheet(kind, list, [this] { m_server.stop(); }, collections,
                                                        chosen.updateExisting, m_window);
    // Looked at before `confirmed`: a failed listing also ends the sheet as cancelled and would
    // otherwise pass without a word. Returning here also keeps a refused password out of the
    // keyring.
    if (failure) {
        if (!failure->stopped)
            DavSources::refusal(*failure).present();
        return std::nullopt;
    }
    // A password typed is kept once the server has taken it.
    if (!typed.isEmpty() && !m_keyring.setPassword(account, typed))
        qCWarning(exchangeLog, "The password of %s could not be kept in the keyring", qUtf8Printable(account));
    // A cancel after the listing has come still leaves the typed password in the keyring.
    if (!confirmed)
        return std::nullopt;
    for (const CollectionChoice &collection : collections)
        if (collection.import)
            chosen.names.append(collection.name);
    return chosen;
}
