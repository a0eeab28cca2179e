#pragma once

#include "exchange/calendars/DavSources.h"
#include "exchange/calendars/DavStop.h"

#include <optional>

class ImportControllers;
struct ImportReport;

// The server exchanges of an import, which the user can stop: listing an
// account's collections (under the collections sheet) and fetching their
// objects (under the hub's status panel, whose Cancel reaches the importer,
// which calls stop()). A stopped exchange aborts its request, starts no other
// and changes nothing.
class ServerFetch
{
public:
    // The exchanges of one import, from its account sheet to its last fetch.
    // A stop asked for anywhere in it holds until it ends: one that comes
    // between two exchanges (Quit while the collections sheet comes up,
    // before its listing starts) stops the next one too, instead of being
    // forgotten as it starts. An exchange outside one is a sequence of its
    // own.
    class Sequence
    {
    public:
        explicit Sequence(ServerFetch &fetch);
        ~Sequence();
        Sequence(const Sequence &) = delete;
        Sequence &operator=(const Sequence &) = delete;

    private:
        ServerFetch &m_fetch;
    };

    explicit ServerFetch(ImportControllers &hub);

    // A sequence of exchanges is under way.
    bool running() const { return m_sequences > 0; }
    void stop() { m_stop.stop(); }

    std::variant<QList<DavCollection>, DavError> list(const DavAccount &account, CredentialStore &passwords);
    // The collections named (all when none); none when the fetch failed (told
    // to the user, the refusal in `report`) or was stopped (`report.cancelled`).
    std::optional<DavFetch> fetch(const DavAccount &account, CredentialStore &passwords, const QStringList &names,
                                  ImportReport &report);

private:
    ImportControllers &m_hub;
    DavStop m_stop;
    int m_sequences = 0;
};
