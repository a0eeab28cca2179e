#pragma once

#include "exchange/NestedSteps.h"
#include "exchange/calendars/DavSources.h"
#include "exchange/calendars/DavStop.h"

#include <atomic>
#include <functional>

class ImportedEventsRun;
struct ImportReport;

// The server exchanges of an import, which the user can stop: listing an
// account's collections (under the collections sheet, on the event loop)
// and fetching their objects (on a worker, under the hub's status panel,
// whose Cancel reaches the importer, which calls stop()). Each object is
// read on the worker as it arrives and its text let go, so an import holds
// what it read, never all the server sent. A stopped exchange aborts its
// request, starts no other and changes nothing.
class ServerFetch
{
public:
    // Reads one object of a collection, on the worker; `stop` is the
    // user's Cancel, which the reading looks at between its steps.
    using ObjectReader =
        std::function<void(const DavCollection &collection, const QByteArray &object, const std::atomic_bool &stop)>;

    explicit ServerFetch(ImportedEventsRun &run);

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
    // Fetches the collections named (all when none) and hands each object
    // to `read` as it arrives. False when the fetch failed (told to the
    // user, the refusal in `report`), was stopped or ran out of memory (as
    // the run tells); `report.collectionsElsewhere` names the collections
    // chosen that another server keeps.
    bool fetch(const DavAccount &account, CredentialStore &passwords, const QStringList &names,
               const ObjectReader &read, ImportReport &report);

private:
    ImportedEventsRun &m_run;
    DavStop m_stop;
    NestedSteps m_sequences;
};
