#include "exchange/calendars/ImportedEventsRun.h"

#include "document/CalendarDocument.h"
#include "exchange/import/EventImportSession.h"
#include "exchange/import/ImportControllers.h"
#include "exchange/import/ImportOutcomeAlert.h"
#include "model/Calendar.h"

#include <QCoreApplication>
#include <QScopedValueRollback>
#include <QSemaphore>
#include <QThread>

#include <new>

namespace {

// How often the panel is looked at while a worker reads: often enough for
// Cancel and the panel's own drawing to answer at once.
constexpr int PanelLookMilliseconds = 10;

// The worker of one reading, stopped and joined however the run leaves:
// the reading looks at the stop request between its steps, so no thread
// outlives its run. A thread of Qt's own, whose event loop has its timers:
// a server exchange read on it turns one.
class ReadingThread
{
public:
    explicit ReadingThread(std::function<void(const std::atomic_bool &stop)> work)
        : m_thread(QThread::create([this, work = std::move(work)] {
            try {
                work(m_stop);
            } catch (const std::bad_alloc &) {
                m_outOfMemory = true;
            }
            m_ended.release();
        }))
    {
        m_thread->start();
    }
    ~ReadingThread()
    {
        m_stop = true;
        m_thread->wait();
    }
    ReadingThread(const ReadingThread &) = delete;
    ReadingThread &operator=(const ReadingThread &) = delete;

    void stop() { m_stop = true; }
    // Waits up to `milliseconds` for the work to end.
    bool endedWithin(int milliseconds) { return m_ended.tryAcquire(1, milliseconds); }
    bool outOfMemory() const { return m_outOfMemory; }

private:
    std::atomic_bool m_stop = false;
    std::atomic_bool m_outOfMemory = false;
    QSemaphore m_ended;
    std::unique_ptr<QThread> m_thread;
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
    const NestedSteps::Step step = sequence();
    m_outOfMemory = false;
    const QScopedValueRollback running(m_running, true);
    StatusPanel &panel = m_hub.statusPanel();
    m_hub.resetStatusPanel();
    panel.setMessage(message);
    {
        ReadingThread reading(std::move(work));
        panel.show(m_hub.sheetWindow());
        // Waited for until it ends, not for a fixed time after each look at
        // the panel: the processor would idle till the time was up, and the
        // worker be interrupted more often than the panel needs.
        while (!reading.endedWithin(PanelLookMilliseconds)) {
            if (m_cancelled)
                reading.stop();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            panel.poll();
        }
        m_outOfMemory = reading.outOfMemory();
    }
    panel.orderOut();
    return !m_cancelled && !m_outOfMemory;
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
    const NestedSteps::Step step = sequence();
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
            if (m_cancelled)
                session.endStopped();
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
