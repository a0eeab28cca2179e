#pragma once

#include "exchange/NestedSteps.h"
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
    explicit ServerFetch(ImportControllers &hub);

    // The exchanges of one import, from its account sheet to its last
    // fetch: a stop asked for anywhere in it, between two exchanges too (a
    // Quit as the collections sheet comes up, before its listing starts),
    // holds until it ends. An exchange outside one is one of its own.
    [[nodiscard]] NestedSteps::Step sequence()
    {
        return NestedSteps::Step(m_sequences, [this] { m_stop.reset(); });
    }
    // A sequence of exchanges is under way.
    bool running() const { return m_sequences.running(); }
    void stop() { m_stop.stop(); }

    std::variant<QList<DavCollection>, DavError> list(const DavAccount &account, CredentialStore &passwords);
    // The collections named (all when none); none when the fetch failed (told
    // to the user, the refusal in `report`) or was stopped (`report.cancelled`).
    std::optional<DavFetch> fetch(const DavAccount &account, CredentialStore &passwords, const QStringList &names,
                                  ImportReport &report);

private:
    ImportControllers &m_hub;
    DavStop m_stop;
    NestedSteps m_sequences;
};
