/*
 * Runs a web export from the user's settings to files on disk, then offers to open them or hands
 * them to the publisher. Both commands load the stored settings, let a sheet edit them, save them
 * and call createExportFilesWithIndex(), which writes under the status panel. They differ in where
 * the files go, whether replacing is asked about, and what follows. The index path and the list of
 * created files are kept in fields for those later steps. Two flags separate the whole sequence,
 * sheets included, from the writing itself, which is the part a cancel can stop.
 */
#include "exchange/web/WebExportController.h"

#include "document/CalendarDocument.h"
#include "document/CalendarLayout.h"
#include "document/DocumentLifecycle.h"
#include "document/OverlayStatusShown.h"
#include "document/printing/PrintingConstants.h"
#include "elements/html/HtmlConstants.h"
#include "exchange/ExchangeLog.h"
#include "exchange/export/ExportControllers.h"
#include "exchange/web/QtWebExportPanels.h"
#include "exchange/web/WebExportFolder.h"
#include "exchange/web/WebExportPanels.h"
#include "exchange/web/WebPageWriter.h"
#include "exchange/web/WebPublisher.h"
#include "platform/files/RunTemporaryFolder.h"
#include "platform/prompt/Prompter.h"
#include "platform/settings/UserSettings.h"
#include "platform/strings/LocalizedString.h"
#include "platform/strings/StringFormat.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QScopedValueRollback>
#include <QUrl>

namespace {

// Enough names to recognise them by; the rest are counted.
constexpr int ReplacedNamesShown = 8;

QString webString(const char *key)
{
    return localizedString(QLatin1String(key), OVWebExportStringsTable);
}

QString replacedList(const QStringList &files)
{
    // With 11 files the first 8 are named and the list ends in "… (3)"; with 8 or fewer nothing is
    // added.
    QStringList shown = files.mid(0, ReplacedNamesShown);
    if (files.size() > ReplacedNamesShown)
        shown << QStringLiteral("… (%1)").arg(files.size() - ReplacedNamesShown);
    return shown.join(QStringLiteral(", "));
}

} // namespace

WebExportController::WebExportController(ExportControllers &hub)
    : m_hub(hub)
{
}

WebExportController::~WebExportController() = default;

CalendarLayout *WebExportController::currentLayout() const
{
    ExportViewServices *view = m_hub.calendarView();
    return view && view->document() ? view->document()->currentLayout() : nullptr;
}

WebExportPages WebExportController::layoutPages() const
{
    const CalendarLayout *layout = currentLayout();
    return layout ? WebExportPages{layout->layoutPageCount(), layout->currentPage()} : WebExportPages{};
}

QStringList WebExportController::rangeIntervalNames() const
{
    const CalendarLayout *layout = currentLayout();
    return layout ? layout->intervalNames() : QStringList();
}

WebExportPanels &WebExportController::panels()
{
    // Panels given through setPanels() come first; the window dialogs are built when first needed
    // and kept for later calls.
    if (m_panels)
        return *m_panels;
    if (!m_windowPanels)
        m_windowPanels = std::make_unique<QtWebExportPanels>();
    return *m_windowPanels;
}

UserSettings &WebExportController::userSettings() const
{
    return m_userSettings ? *m_userSettings : UserSettings::standard();
}

void WebExportController::getSettingsFromUserDefaults()
{
    m_settings.setPages(layoutPages());
    m_settings.loadFromUserSettings(userSettings());
}

void WebExportController::saveSettingsToUserDefaults() const
{
    m_settings.saveToUserSettings(userSettings());
}

void WebExportController::exportOkCancel()
{
    // Only a running export has anything to stop, and its keepGoing callback reads this flag. The
    // panel goes in either case.
    if (m_exporting)
        m_cancelExportToWeb = true;
    m_hub.statusPanel().orderOut();
}

void WebExportController::openAdvancedOptions()
{
    // Read once before the sheet opens, so the pane shown and the fields copied back below always
    // match.
    const bool graphical = m_settings.renderGraphically() == WebExportSettings::ElementsAsPictures;
    // A copy is edited, so a cancelled sheet leaves m_settings alone. After OK only the four
    // shared fields and the two of the shown pane are taken over.
    WebExportSettings edited = m_settings;
    QWidget *window = m_hub.calendarView() ? m_hub.calendarView()->window() : nullptr;
    if (!panels().runAdvancedOptions(edited, graphical ? WebExportPanels::AdvancedPane::Graphics
                                                       : WebExportPanels::AdvancedPane::Html,
                                     window))
        return;
    m_settings.setFooterText(edited.footerText());
    m_settings.setCustomLinkTitle(edited.customLinkTitle());
    m_settings.setCustomLinkType(edited.customLinkType());
    m_settings.setCustomLinkUrl(edited.customLinkUrl());
    if (graphical) {
        m_settings.setGraphicsFormat(edited.graphicsFormat());
        m_settings.setOptimizeForDisplay(edited.optimizeForDisplay());
    } else {
        m_settings.setVeryBasicHtml(edited.veryBasicHtml());
        m_settings.setGraphicFallback(edited.graphicFallback());
    }
}

void WebExportController::exportToWeb()
{
    // Restores the flag on every return below, cancelled sheets included.
    const QScopedValueRollback<bool> inSequence(m_inExportingSequence, true);
    getSettingsFromUserDefaults();
    QWidget *window = m_hub.calendarView() ? m_hub.calendarView()->window() : nullptr;
    if (!panels().runOptionsSheet(m_settings, rangeIntervalNames(), [this] { openAdvancedOptions(); }, window))
        return;
    FilePanelRequest request;
    request.title = ovString(QStringLiteral("WebExportSavePanelTitle"));
    request.allowedFileTypes = {QStringLiteral("html")};
    request.fileName = QStringLiteral("index.html");
    request.window = window;
    const std::optional<QString> chosen = Prompter::current().runSavePanel(request);
    if (!chosen)
        return;
    // Both panels have been accepted by now. The mail rule runs before the save, so the stored
    // settings are the ones the export is written with.
    m_settings.applyMailRule();
    saveSettingsToUserDefaults();
    if (createExportFilesWithIndex(*chosen, Replacing::Ask) == Outcome::Finished) {
        // A finished export leaves the panel up for its caller; after a cancelled or failed write
        // it is already gone.
        m_hub.statusPanel().orderOut();
        showFinishedSheet();
    }
}

void WebExportController::exportToWebAndPublish()
{
    // Checked before the settings are loaded, so without a publisher nothing changes.
    if (!m_publisher) {
        qCWarning(exchangeLog, "WebExportController::exportToWebAndPublish: %s",
                  qPrintable(ovString(QStringLiteral("WebExportNoPublisher"))));
        return;
    }
    const QScopedValueRollback<bool> inSequence(m_inExportingSequence, true);
    getSettingsFromUserDefaults();
    QWidget *window = m_hub.calendarView() ? m_hub.calendarView()->window() : nullptr;
    if (!m_publisher->runPublishOptions(m_settings, rangeIntervalNames(), window))
        return;
    const QString runFolder = RunTemporaryFolder::path();
    if (runFolder.isEmpty())
        return;
    const QString indexPath = QDir(runFolder).filePath(QStringLiteral("index.html"));
    m_settings.applyMailRule();
    saveSettingsToUserDefaults();
    // The run's own folder holds nothing the user made: nothing to ask.
    if (createExportFilesWithIndex(indexPath, Replacing::Replace) != Outcome::Finished)
        return;
    // The upload is the publisher's sequence: the status panel's button goes to it.
    m_inExportingSequence = false;
    // The status panel is still up from the writing, and the created files are named relative to
    // the index file's folder.
    m_publisher->startUpload(m_indexFilePath, m_createdFilesArray);
}

WebExportController::Outcome WebExportController::createExportFilesWithIndex(const QString &indexPath,
                                                                             Replacing replacing)
{
    // A layout is only found through a calendar view with a document, so the code below uses both
    // without checking again.
    CalendarLayout *layout = currentLayout();
    if (!layout)
        return Outcome::Failed;
    const WebExportFolder folder(indexPath);
    // From here on the folder's own index path counts, not the one passed in; the finished sheet
    // and the upload read this field.
    m_indexFilePath = folder.indexPath();
    // This method can be called without the settings having been loaded, so the pages are taken
    // from the layout again before the writer gets them.
    m_settings.setPages(layoutPages());
    WebPageWriter writer(*layout, DocumentLifecycle::displayName(*m_hub.calendarView()->document()), m_settings,
                         m_shrinking);
    // The question comes before write(), so a Cancel returns with nothing written and the status
    // panel not yet shown.
    const QStringList replaced = writer.filesToReplace(folder);
    if (replacing == Replacing::Ask && !replaced.isEmpty()) {
        AlertRequest request;
        request.messageText = ovString(QStringLiteral("WebExportReplaceTitle"));
        request.informativeText = stringWithFormat(ovString(QStringLiteral("WebExportReplaceMsg")), {replacedList(replaced)});
        request.buttons = {ovString(QStringLiteral("Cancel")), ovString(QStringLiteral("WebExportReplaceButton"))};
        request.window = m_hub.calendarView()->window();
        // Any answer but the second button counts as Cancel.
        if (Prompter::current().runAlert(request) != AlertAnswer::Second)
            return Outcome::Cancelled;
    }

    StatusPanel &panel = m_hub.statusPanel();
    // Cleared for each run; a press left over from an earlier export would otherwise stop this one
    // at its first check.
    m_cancelExportToWeb = false;
    const QScopedValueRollback<bool> exporting(m_exporting, true);
    panel.reset(StatusPanel::Bar::Determinate);
    panel.show(m_hub.calendarView()->window());
    const OverlayStatusShown exportingStatus(*m_hub.calendarView()->document(), ovString(OverlayStatusExporting));
    WebPageWriter::Progress progress;
    progress.status = [&panel](const QString &message, double percent) {
        panel.setMessage(message);
        panel.setValue(percent);
    };
    progress.keepGoing = [this, &panel] {
        // The poll comes first, so a press on the panel's button handled during it already counts
        // in this answer.
        panel.poll();
        return !m_cancelExportToWeb;
    };
    const WebPageWriter::Result result = writer.write(folder, progress);
    // Taken before the result is looked at, so the list matches this run even when it was
    // cancelled or failed.
    m_createdFilesArray = writer.createdFiles();
    switch (result) {
    case WebPageWriter::Result::Finished:
        return Outcome::Finished;
    case WebPageWriter::Result::Cancelled:
        panel.orderOut();
        return Outcome::Cancelled;
    case WebPageWriter::Result::Failed:
        break;
    }
    panel.orderOut();
    tellFailure(writer.failures());
    return Outcome::Failed;
}

void WebExportController::tellFailure(const QStringList &failures)
{
    AlertRequest request;
    request.messageText = ovString(QStringLiteral("WebExportFailedTitle"));
    request.informativeText = stringWithFormat(ovString(QStringLiteral("WebExportFailedMsg")), {failures.join(u'\n')});
    request.style = AlertStyle::Critical;
    request.window = m_hub.calendarView()->window();
    Prompter::current().runAlert(request);
}

void WebExportController::showFinishedSheet()
{
    AlertRequest request;
    request.messageText = webString("WebExportFinishedTitle");
    request.informativeText = webString("WebExportFinishedMsg");
    request.style = AlertStyle::Informational;
    request.buttons = {ovString(QStringLiteral("OK")), webString("WebExportFinishedViewPage"),
                       webString("WebExportFinishedViewInFinder")};
    request.window = m_hub.calendarView()->window();
    const AlertAnswer answer = Prompter::current().runAlert(request);
    // The second button opens the page, the third its folder, and any other answer opens nothing.
    // Existence is checked after the answer, since the files may have gone while the sheet was
    // open.
    const QFileInfo index(m_indexFilePath);
    if (answer == AlertAnswer::Second && index.exists())
        QDesktopServices::openUrl(QUrl::fromLocalFile(index.absoluteFilePath()));
    else if (answer == AlertAnswer::Third && index.dir().exists())
        QDesktopServices::openUrl(QUrl::fromLocalFile(index.absolutePath()));
}
