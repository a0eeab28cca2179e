/*
 * Runs server exchanges as steps of one sequence, with the stop state in m_stop handed to each
 * request. A fetch gets the password first, then has the run do the network work and the reading
 * on a worker, and back on the calling side sorts the outcome into no result, an error or the
 * collections fetched. It returns true just for the last; otherwise the report says how it ended.
 */
#include "exchange/calendars/ServerFetch.h"

#include "document/DocumentError.h"
#include "exchange/calendars/ImportedEventsRun.h"
#include "platform/strings/LocalizedString.h"
#include "platform/strings/StringFormat.h"

ServerFetch::ServerFetch(ImportedEventsRun &run)
    : m_run(run)
{
}

std::variant<QList<DavCollection>, DavError> ServerFetch::list(const DavAccount &account, CredentialStore &passwords)
{
    const NestedSteps::Step exchange = sequence();
    return DavSources::list(account, passwords, &m_stop);
}

bool ServerFetch::fetch(const DavAccount &account, CredentialStore &passwords, const QStringList &names,
                        const ObjectReader &read, ImportReport &report)
{
    using Fetched = std::variant<DavFetch, DavError>;
    const NestedSteps::Step exchange = sequence();
    std::optional<Fetched> fetched;
    const std::variant<QString, DavError> password = DavSources::password(account, passwords);
    if (const DavError *missing = std::get_if<DavError>(&password)) {
        // Stored as if the fetch had failed, so a missing password takes the same error path below
        // and no worker starts.
        fetched = *missing;
    } else {
        fetched = m_run.readOffMainThread<Fetched>(
            stringWithFormat(ovString(QStringLiteral("ImportFetchingFromServer")), {account.name()}),
            [&](const std::atomic_bool &stop) {
                return DavSources::fetch(account, std::get<QString>(password), names, &m_stop,
                                         [&](const DavCollection &collection, const QByteArray &object) {
                                             read(collection, object, stop);
                                         });
            });
        if (!fetched) {
            report = m_run.unread();
            return false;
        }
    }
    if (const DavError *failed = std::get_if<DavError>(&*fetched)) {
        // A stop is the user's own choice: it is marked as cancelled and no error is presented.
        if (failed->stopped) {
            report.cancelled = true;
        } else {
            report.refusal = DavSources::refusal(*failed);
            report.refusal->present();
        }
        return false;
    }
    for (const DavCollection &collection : std::get<DavFetch>(*fetched).elsewhere)
        report.collectionsElsewhere.append(collection.name);
    return true;
}
