/*
 * Starts the exports and routes the shared status panel's button. An export command resets the
 * panel, then hands over to the controller that does the work. The table of exporters is searched
 * when the button is pressed, so an exporter missing from it cannot be reached that way.
 */
#include "exchange/export/ExportControllers.h"

#include "exchange/ExchangeLog.h"
#include "exchange/web/WebPublisher.h"

ExportControllers::ExportControllers(ExportViewServices *calendarView)
    : m_calendarView(calendarView)
{
    // The publishing place stays null until setPublisher() fills it, which the search in
    // statusOkCancel() allows for.
    setExporter(Exporter::EventFile, &m_eventFileExportController);
    setExporter(Exporter::WebExport, &m_webExportController);
}

ExportControllers::~ExportControllers() = default;

// The pointer is kept without ownership, so an exporter must outlive its place in the table or be
// replaced by null first.
void ExportControllers::setExporter(Exporter place, ExportSequence *exporter)
{
    m_exporters.at(size_t(place)) = exporter;
}

void ExportControllers::exportEventsToFile()
{
    resetStatusPanel();
    if (!m_calendarView) {
        qCWarning(exchangeLog, "ExportControllers::exportToTextFile: Fatal error, unable to export w/o a calendar view");
        return;
    }
    m_eventFileExportController.exportEvents();
}

void ExportControllers::setPublisher(WebPublisher *publisher)
{
    setExporter(Exporter::Publishing, publisher);
    m_webExportController.setPublisher(publisher);
}

void ExportControllers::exportToWebFolder()
{
    resetStatusPanel();
    if (!m_calendarView) {
        qCWarning(exchangeLog, "ExportControllers::exportToWebFolder: Fatal error, unable to export w/o a calendar view");
        return;
    }
    m_webExportController.exportToWeb();
}

void ExportControllers::exportAndPublishToWeb()
{
    resetStatusPanel();
    m_webExportController.exportToWebAndPublish();
}

void ExportControllers::statusOkCancel()
{
    for (ExportSequence *exporter : m_exporters) {
        if (exporter && exporter->isInExportingSequence()) {
            exporter->exportOkCancel();
            return;
        }
    }
    m_statusPanel.orderOut();
}
