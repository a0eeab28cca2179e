#include "exchange/eventfile/EventFileExportController.h"

#include "document/CalendarDocument.h"
#include "document/DocumentError.h"
#include "exchange/ExchangeLog.h"
#include "exchange/eventfile/EventFileWriter.h"
#include "exchange/export/ExportControllers.h"
#include "model/Calendar.h"
#include "model/Event.h"
#include "platform/prompt/Prompter.h"
#include "platform/strings/LocalizedString.h"
#include "platform/strings/StringFormat.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QScopedValueRollback>
#include <QStringEncoder>

namespace {

// The panel is looked at before every row; progress shows every few rows,
// and the rows go to the file in batches.
constexpr int RowsBetweenExportProgress = 5;
constexpr int RowsBetweenWrites = 500;

// Each batch of rows is made in the same string and goes out in UTF-8 through
// the same buffer: nothing the size of the whole file is made, and no room
// is new after the first batch.
class BatchedFileText
{
public:
    explicit BatchedFileText(QIODevice &file)
        : m_file(file)
    {
    }

    QString &pending() { return m_pending; }
    // False when the file took less than it was given.
    bool writePending()
    {
        m_bytes.resize(m_utf8.requiredSpace(m_pending.size()));
        m_bytes.truncate(m_utf8.appendToBuffer(m_bytes.data(), m_pending) - m_bytes.constData());
        // Emptied, not freed.
        m_pending.resize(0);
        return m_file.write(m_bytes) == m_bytes.size();
    }

private:
    QIODevice &m_file;
    QStringEncoder m_utf8{QStringEncoder::Utf8};
    QString m_pending;
    QByteArray m_bytes;
};

const Calendar *calendarOf(const ExportControllers &hub)
{
    const ExportViewServices *view = hub.calendarView();
    CalendarDocument *document = view ? view->document() : nullptr;
    return document ? document->calendar() : nullptr;
}

EventFileExportController::Outcome failed(const QString &path, const QString &detail)
{
    qCWarning(exchangeLog, "EventFileExportController::exportToTextFile: %s cannot be written: %s", qPrintable(path),
              qPrintable(detail));
    DocumentError::make(DocumentErrorCode::EventFileWrite, path, detail).present();
    return EventFileExportController::Outcome::Failed;
}

} // namespace

EventFileExportController::EventFileExportController(ExportControllers &hub)
    : m_hub(hub)
{
}

void EventFileExportController::exportOkCancel()
{
    if (m_exporting)
        m_cancelExport = true;
    m_hub.statusPanel().orderOut();
}

void EventFileExportController::exportEvents()
{
    const QScopedValueRollback inSequence(m_inExportingSequence, true);
    QWidget *window = m_hub.calendarView() ? m_hub.calendarView()->window() : nullptr;
    const Calendar *calendar = calendarOf(m_hub);
    if (!calendar || EventFileWriter::exportedEvents(*calendar).isEmpty()) {
        AlertRequest alert;
        alert.messageText = ovString(QStringLiteral("ExportFoundNoEventsTitle"));
        alert.informativeText = ovString(QStringLiteral("ExportFoundNoEventsMsg"));
        alert.style = AlertStyle::Informational;
        alert.window = window;
        Prompter::current().runAlert(alert);
        return;
    }
    FilePanelRequest request;
    request.title = ovString(QStringLiteral("ExportEventsPanelTitle"));
    request.allowedFileTypes = {QStringLiteral("txt")};
    request.allowsOtherFileTypes = true;
    request.fileName = ovString(QStringLiteral("ExportEventsFileName"));
    request.formats = {ovString(QStringLiteral("CommaSeparatedTextFormat")),
                       ovString(QStringLiteral("TabSeparatedTextFormat"))};
    request.format = int(EventFileFormat::TabSeparated);
    request.window = window;
    const std::optional<FileChoice> choice = Prompter::current().runSavePanelWithFormats(request);
    if (!choice)
        return;
    // The name the panel confirmed is the one written: replacing its
    // extension could overwrite a file nobody was asked about.
    QString path = choice->path;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".txt");
    exportToTextFile(path, choice->format == int(EventFileFormat::TabSeparated) ? EventFileFormat::TabSeparated
                                                                                 : EventFileFormat::CommaSeparated);
}

EventFileExportController::Outcome EventFileExportController::exportToTextFile(const QString &path,
                                                                                EventFileFormat format)
{
    const Calendar *calendar = calendarOf(m_hub);
    const QList<EventFileWriter::ExportedEvent> events =
        calendar ? EventFileWriter::exportedEvents(*calendar) : QList<EventFileWriter::ExportedEvent>();
    if (events.isEmpty())
        return Outcome::NothingToWrite;
    m_cancelExport = false;
    // Also when the export was asked for without the panel: the status
    // panel's button finds the exporter by its sequence.
    const QScopedValueRollback inSequence(m_inExportingSequence, true);
    const QScopedValueRollback exporting(m_exporting, true);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failed(path, file.errorString());

    StatusPanel &panel = m_hub.statusPanel();
    panel.setMessage(stringWithFormat(ovString(QStringLiteral("ExportStatusWritingFile")), {QFileInfo(path).fileName()}));
    panel.setDeterminate(double(events.size()));
    panel.show(m_hub.calendarView()->window());
    const EventFileWriter writer(format, LocaleDatePatterns::forWriting(QLocale()));
    BatchedFileText text(file);
    // The byte-order mark goes out in UTF-8 with the rest.
    text.pending() += QChar::ByteOrderMark;
    text.pending() += writer.header();
    for (qsizetype index = 0; index < events.size(); ++index) {
        panel.poll();
        if (m_cancelExport)
            break;
        writer.appendRow(text.pending(), events.at(index));
        const qsizetype written = index + 1;
        if (written % RowsBetweenExportProgress == 0)
            panel.setValue(double(written));
        if (written % RowsBetweenWrites == 0 && !text.writePending())
            break;
    }
    panel.orderOut();
    if (m_cancelExport) {
        file.cancelWriting();
        return Outcome::Cancelled;
    }
    if (file.error() != QFileDevice::NoError || !text.writePending() || !file.commit())
        return failed(path, file.errorString());
    return Outcome::Written;
}
