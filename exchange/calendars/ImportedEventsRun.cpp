#include "exchange/calendars/ImportedEventsRun.h"

#include "document/CalendarDocument.h"
#include "exchange/import/EventImportSession.h"
#include "exchange/import/ImportControllers.h"
#include "exchange/import/ImportOutcomeAlert.h"
#include "model/Calendar.h"
#include "platform/runloop/DetachedWork.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QScopedValueRollback>
#include <QSemaphore>

#include <new>

namespace {

// How often the panel is looked at while a worker reads: often enough for
// Cancel and the panel's own drawing to answer at once.
constexpr int PanelLookMilliseconds = 10;

// What the worker and the run share; the worker holds it to its end, which
// may come after the run has left it behind.
struct SharedReading
{
    std::atomic_bool stop = false;
    std::atomic_bool outOfMemory = false;
    QSemaphore ended;
};

} // namespace

ImportedEventsRun::ImportedEventsRun(ImportControllers &hub)
    : m_hub(hub)
{
}

void ImportedEventsRun::cancel()
{
    m_cancelled = true;
    m_hub.statusPanel().showStopping();
}

bool ImportedEventsRun::runOffMainThread(const QString &message,
                                         std::function<void(const std::atomic_bool &stop)> work)
{
    m_cancelled = false;
    m_outOfMemory = false;
    const QScopedValueRollback running(m_running, true);
    const auto shared = std::make_shared<SharedReading>();
    // A thread nobody joins: the program must be able to end while it still
    // waits (the global pool waits for its threads as the program ends).
    DetachedWork::start([shared, work = std::move(work)] {
        try {
            work(shared->stop);
        } catch (const std::bad_alloc &) {
            shared->outOfMemory = true;
        }
        shared->ended.release();
    });
    StatusPanel &panel = m_hub.statusPanel();
    m_hub.resetStatusPanel();
    panel.setMessage(message);
    panel.show(m_hub.sheetWindow());
    // Waited for until it ends, not for a fixed time after each look at the
    // panel: the processor would idle till the time was up, and the worker
    // be interrupted more often than the panel needs.
    QElapsedTimer sinceCancel;
    bool ended = false;
    while (!(ended = shared->ended.tryAcquire(1, PanelLookMilliseconds))) {
        if (m_cancelled && !sinceCancel.isValid()) {
            shared->stop = true;
            sinceCancel.start();
        }
        if (sinceCancel.isValid() && sinceCancel.elapsed() >= MillisecondsToStop)
            break;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        panel.poll();
    }
    panel.orderOut();
    m_outOfMemory = ended && shared->outOfMemory;
    return ended && !m_cancelled && !m_outOfMemory;
}

ImportReport ImportedEventsRun::unread() const
{
    if (m_outOfMemory)
        return ImportOutcomeAlert::outOfMemory();
    ImportReport report;
    report.cancelled = true;
    return report;
}

ImportReport ImportedEventsRun::apply(const QList<ImportedEvent> &records, ImportedEventWriter::Existing existing,
                                      const QString &message, const std::function<bool(const ImportedEvent &)> &take)
{
    ImportReport report;
    CalendarDocument *document = m_hub.importTargetDocument();
    Calendar *calendar = document ? document->calendar() : nullptr;
    if (!calendar)
        return report;
    const QScopedValueRollback running(m_running, true);
    m_cancelled = false;
    StatusPanel &panel = m_hub.statusPanel();
    panel.setMessage(message);
    panel.setDeterminate(double(records.size()));
    panel.show(m_hub.sheetWindow());
    {
        const auto keepGoing = [this, &panel] {
            QCoreApplication::processEvents();
            panel.poll();
            return !m_cancelled;
        };
        EventImportSession session(*document);
        try {
            ImportedEventWriter writer(session, *calendar, existing, keepGoing, m_hub.mostAdded());
            for (qsizetype index = 0; index < records.size(); ++index) {
                if (index % ChunkSize == 0) {
                    panel.setValue(double(index));
                    if (!keepGoing())
                        break;
                }
                if (!take || take(records.at(index)))
                    writer.write(records.at(index), report);
                if (m_cancelled)
                    break;
            }
        } catch (const std::bad_alloc &) {
            session.takeBack();
            panel.orderOut();
            return ImportOutcomeAlert::outOfMemory();
        }
    }
    panel.orderOut();
    report.cancelled = m_cancelled;
    return report;
}
