#pragma once

#include "exchange/ExchangeSequence.h"
#include "exchange/StatusPanel.h"
#include "exchange/eventfile/EventFileExportController.h"
#include "exchange/export/ExportViewServices.h"
#include "exchange/web/WebExportController.h"

#include <array>

// The one way the page view starts an export: of the events as a text file,
// of pages as web pages to a folder, or as web pages published. The view
// makes one hub for itself on its first export command and keeps it. The
// hub holds the exporters and the status panel they share, resets the panel
// before each export and hands its button to the exporter that is running.
class ExportControllers
{
public:
    // The exporters, in the order the status panel's button looks for the
    // one in sequence.
    enum class Exporter {
        WebExport,
        Publishing,
        EventFile,
    };

    explicit ExportControllers(ExportViewServices *calendarView);
    ~ExportControllers();
    ExportControllers(const ExportControllers &) = delete;
    ExportControllers &operator=(const ExportControllers &) = delete;

    ExportViewServices *calendarView() const { return m_calendarView; }
    void setCalendarView(ExportViewServices *view) { m_calendarView = view; }
    // The exporter that fills a place; the hub's own fill theirs from the start.
    void setExporter(Exporter place, ExportSequence *exporter);
    EventFileExportController &eventFileExportController() { return m_eventFileExportController; }
    WebExportController &webExportController() { return m_webExportController; }
    // The publishing controller fills the publishing place and is where an
    // export for publishing goes on.
    void setPublisher(WebPublisher *publisher);

    // Export commands -----------------------------------------------------------
    // Without a page view nothing is exported and the fault is logged.
    void exportEventsToFile();
    void exportToWebFolder();
    void exportAndPublishToWeb();

    // The status panel's button: to the first exporter in sequence; with
    // none, a visible panel goes away.
    void statusOkCancel();
    StatusPanel &statusPanel() { return m_statusPanel; }
    void resetStatusPanel() { m_statusPanel.reset(StatusPanel::Bar::Determinate); }

private:
    ExportViewServices *m_calendarView;
    std::array<ExportSequence *, 3> m_exporters{};
    StatusPanel m_statusPanel{[this] { statusOkCancel(); }};
    EventFileExportController m_eventFileExportController{*this};
    WebExportController m_webExportController{*this};
};
