#include "exchange/calendars/ImportedEventsRun.h"

#include "document/CalendarDocument.h"
#include "exchange/import/EventImportSession.h"
#include "exchange/import/ImportControllers.h"
#include "model/Calendar.h"

#include <QCoreApplication>
#include <QFuture>
#include <QScopedValueRollback>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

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
    const QFuture<void> future = QtConcurrent::run([&stop, work = std::move(work)] { work(stop); });
    StatusPanel &panel = m_hub.statusPanel();
    m_hub.resetStatusPanel();
    panel.setMessage(message);
    panel.show(m_hub.sheetWindow());
    // After a Cancel the worker is told and waited for: nothing it reads or
    // writes outlives this call, and it ends within one bounded step.
    while (!future.isFinished()) {
        stop = m_cancelled;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        panel.poll();
        QThread::msleep(2);
    }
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
        EventImportSession session(*document);
        ImportedEventWriter writer(session, *calendar, existing);
        for (qsizetype index = 0; index < records.size(); ++index) {
            if (index % ChunkSize == 0) {
                panel.setValue(double(index));
                QCoreApplication::processEvents();
                panel.poll();
                if (m_cancelled)
                    break;
            }
            if (!take || take(records.at(index)))
                writer.write(records.at(index), report);
        }
    }
    panel.orderOut();
    report.cancelled = m_cancelled;
    return report;
}
