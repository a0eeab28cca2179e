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

// The panel is looked at before every row and progress shows every few rows;
// every few rows the text made goes into the file's bytes, written at once at
// the end.
constexpr int RowsBetweenExportProgress = 5;
constexpr int RowsBetweenEncoding = 30;

// Text made in a short string that is used again, and kept in UTF-8: the
// whole file as text would take twice the room, new at every export.
class EncodedText
{
public:
    QString &pending() { return m_pending; }
    void encodePending()
    {
        const qsizetype end = m_bytes.size();
        m_bytes.resize(end + m_utf8.requiredSpace(m_pending.size()));
        m_bytes.truncate(m_utf8.appendToBuffer(m_bytes.data() + end, m_pending) - m_bytes.constData());
        // Emptied, not freed: the next rows are made in the same room.
        m_pending.resize(0);
    }
    const QByteArray &bytes() const { return m_bytes; }

private:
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
    EncodedText text;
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
        if (written % RowsBetweenEncoding == 0)
            text.encodePending();
    }
    panel.orderOut();
    if (m_cancelExport) {
        file.cancelWriting();
        return Outcome::Cancelled;
    }
    text.encodePending();
    if (file.write(text.bytes()) != text.bytes().size() || !file.commit())
        return failed(path, file.errorString());
    return Outcome::Written;
}
