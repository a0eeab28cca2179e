#pragma once

#include "exchange/NestedSteps.h"
#include "exchange/calendars/ImportedEventWriter.h"
#include "exchange/import/ImportReport.h"

#include <QList>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class ImportControllers;

// The part every import of read records shares: the reading runs off the
// main thread while the hub's status panel stays responsive; then the
// records go into the target document on the main thread, a chunk per turn
// of the event loop, as one undo step, with the panel's Cancel looked at
// between chunks (what was made stays, in that step). A failed allocation,
// reading or making, changes nothing and is told.
class ImportedEventsRun
{
public:
    static constexpr int ChunkSize = 250;

    explicit ImportedEventsRun(ImportControllers &hub);

    bool running() const { return m_running; }
    // The status panel's Cancel: the panel says the import is stopping and
    // stays up until it has.
    void cancel();
    // One import, from its first step (a server exchange, say) to its
    // adding: a Cancel that comes between two steps (handled in the turn
    // that brought the server's last answer) holds for the reading and
    // adding after it, which then do nothing. A reading or adding outside
    // one is one of its own.
    [[nodiscard]] NestedSteps::Step sequence()
    {
        return NestedSteps::Step(m_steps, [this] { m_cancelled = false; });
    }
    bool cancelled() const { return m_cancelled; }

    // Shows the panel with `message` while `work` runs on a worker thread,
    // until it is done; none when the user cancelled first or it ran out of
    // memory (unread() tells which). Cancel sets the flag the work is given,
    // which it looks at between its steps (and while it waits for a file),
    // and the run waits for the work to end: no thread outlives its run.
    template<typename Result>
    std::optional<Result> readOffMainThread(const QString &message,
                                            std::function<Result(const std::atomic_bool &stop)> work)
    {
        auto result = std::make_shared<std::optional<Result>>();
        if (!runOffMainThread(message, [result, work = std::move(work)](const std::atomic_bool &stop) {
                *result = work(stop);
            }))
            return std::nullopt;
        return std::move(*result);
    }
    // Why the last reading gave nothing: cancelled, or refused for the
    // memory it ran out of (which was told).
    ImportReport unread() const;

    // Records `take` refuses are passed over in the same walk, which Cancel
    // stops too.
    ImportReport apply(const QList<ImportedEvent> &records, ImportedEventWriter::Existing existing,
                       const QString &message, const std::function<bool(const ImportedEvent &)> &take = {});

private:
    // The thread pool is kept out of this header: it is included by every
    // import controller's.
    bool runOffMainThread(const QString &message, std::function<void(const std::atomic_bool &stop)> work);

    ImportControllers &m_hub;
    bool m_running = false;
    bool m_cancelled = false;
    bool m_outOfMemory = false;
    NestedSteps m_steps;
};
