#pragma once

#include "exchange/calendars/ImportedEventWriter.h"
#include "exchange/import/ImportReport.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class ImportControllers;

// The part every import of read records shares: the reading runs off the
// main thread while the hub's status panel stays responsive; then the
// records go into the target document on the main thread, a chunk per turn
// of the event loop, as one undo step, with the panel's Cancel looked at
// between chunks (what was made stays, in that step).
class ImportedEventsRun
{
public:
    static constexpr int ChunkSize = 250;

    explicit ImportedEventsRun(ImportControllers &hub);

    bool running() const { return m_running; }
    void cancel() { m_cancelled = true; }
    bool cancelled() const { return m_cancelled; }

    // Shows the panel with `message` while `work` runs on a worker thread,
    // until it is done; none when the user cancelled first (the work's
    // result is dropped when it ends).
    template<typename Result>
    std::optional<Result> readOffMainThread(const QString &message, std::function<Result()> work)
    {
        // Shared with the worker, which may still be writing it after a cancel.
        auto result = std::make_shared<std::optional<Result>>();
        if (!runOffMainThread(message, [result, work = std::move(work)] { *result = work(); }))
            return std::nullopt;
        return std::move(*result);
    }

    ImportReport apply(const QList<ImportedEvent> &records, ImportedEventWriter::Existing existing,
                       const QString &message);

private:
    // The thread pool is kept out of this header: it is included by every
    // import controller's.
    bool runOffMainThread(const QString &message, std::function<void()> work);
    bool waitFor(const QString &message, const std::function<bool()> &finished);

    ImportControllers &m_hub;
    bool m_running = false;
    bool m_cancelled = false;
};
