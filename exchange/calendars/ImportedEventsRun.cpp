#include "exchange/calendars/ImportedEventsRun.h"

#include "document/CalendarDocument.h"
#include "exchange/import/EventImportSession.h"
#include "exchange/import/ImportControllers.h"
#include "model/Calendar.h"

#include <QCoreApplication>
#include <QFuture>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QSemaphore>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// How often the panel is looked at while a worker reads: often enough for
// Cancel and the panel's own drawing to answer at once.
constexpr int PanelLookMilliseconds = 10;

} // namespace

ImportedEventsRun::ImportedEventsRun(ImportControllers &hub)
    : m_hub(hub)
{
}

bool ImportedEventsRun::runOffMainThread(const QString &message,
                                         std::function<void(const std::atomic_bool &stop)> work)
{
    m_cancelled = false;
    const QScopedValueRollback running(m_running, true);
    std::atomic_bool stop = false;
    // Waited for until it ends, not for a fixed time after each look at the
    // panel: the processor would idle till the time was up, and the worker
    // be interrupted more often than the panel needs.
    QSemaphore ended;
    QFuture<void> future = QtConcurrent::run([&stop, &ended, work = std::move(work)] {
        const QScopeGuard endedEvenIfThrown([&ended] { ended.release(); });
        work(stop);
    });
    StatusPanel &panel = m_hub.statusPanel();
    m_hub.resetStatusPanel();
    panel.setMessage(message);
    panel.show(m_hub.sheetWindow());
    // After a Cancel the worker is told and waited for: nothing it reads or
    // writes outlives this call, and it ends within one bounded step.
    while (!ended.tryAcquire(1, PanelLookMilliseconds)) {
        stop = m_cancelled;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        panel.poll();
    }
    future.waitForFinished();
    panel.orderOut();
    return !m_cancelled;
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
        ImportedEventWriter writer(session, *calendar, existing, keepGoing);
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
    }
    panel.orderOut();
    report.cancelled = m_cancelled;
    return report;
}
