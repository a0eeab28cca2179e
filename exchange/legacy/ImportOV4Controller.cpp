#include "exchange/legacy/ImportOV4Controller.h"

#include "document/CalendarDocument.h"
#include "exchange/legacy/LegacyConstants.h"
#include "exchange/legacy/LegacyImportAlerts.h"
#include "exchange/legacy/LegacyPictureSaving.h"
#include "exchange/legacy/OV4DocumentImport.h"
#include "exchange/legacy/readers/ClassicIcons.h"
#include "exchange/legacy/readers/OV4HunkFile.h"
#include "platform/files/RunTemporaryFolder.h"
#include "platform/files/UserPictureLibrary.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/prompt/Prompter.h"
#include "platform/strings/LocalizedString.h"

#include <QScopedValueRollback>

namespace {

constexpr double ProgressSteps = 100;

// The import's progress callbacks on one panel: each kind of item shows its
// message when it begins and moves the bar over its count.
OV4DocumentImport::Progress showing(ProgressPanel &panel, const QString &messageKey)
{
    return [&panel, message = ovString(messageKey)](int done, int total) {
        if (done == 0)
            panel.setMessage(message);
        panel.setValue(total > 0 ? ProgressSteps * done / total : 0);
        return !panel.isCancelled();
    };
}

std::unique_ptr<ProgressPanel> beginProgress(QWidget *window, bool cancellable)
{
    ProgressRequest request;
    request.title = ovString(QStringLiteral("ImportOldFilesTitle"));
    request.maximum = ProgressSteps;
    request.cancellable = cancellable;
    request.window = window;
    return Prompter::current().beginProgress(request);
}

void alertOutsideOfCalendar(QWidget *window)
{
    AlertRequest alert;
    alert.window = window;
    alert.messageText = ovString(QStringLiteral("ImportedEventsWereBeforeCalendarStartTitle"));
    alert.informativeText = ovString(QStringLiteral("ImportedEventsWereBeforeCalendarStartMsg"));
    alert.buttons = {ovString(QStringLiteral("OK"))};
    Prompter::current().runAlert(alert);
}

} // namespace

ImportOV4Controller::ImportOV4Controller(CalendarDocument &document, QWidget *window)
    : m_document(&document), m_window(window)
{
}

void ImportOV4Controller::importFromOrvane45()
{
    const QScopedValueRollback inSequence(m_inImportSequence, true);
    FilePanelRequest panel;
    panel.title = ovString(QStringLiteral("ImportOldDocumentPanelTitle"));
    panel.window = m_window;
    panel.showsFile = &OV4HunkFile::isOV4File;
    const std::optional<QString> path = Prompter::current().runOpenPanel(panel);
    if (!path)
        return;
    AlertRequest question;
    question.window = m_window;
    question.style = AlertStyle::Informational;
    question.messageText = ovString(QStringLiteral("AddImagesToLibraryTitle"));
    question.informativeText = ovString(QStringLiteral("AddImagesToLibraryMsg"));
    question.buttons = {ovString(QStringLiteral("Yes")), ovString(QStringLiteral("No"))};
    const bool addToLibrary = Prompter::current().runAlert(question) == AlertAnswer::First;
    importOV4FileAtPath(*path, addToLibrary);
}

bool ImportOV4Controller::importOV4FileAtPath(const QString &path, bool addPicturesToLibrary)
{
    const QString pictureBase = addPicturesToLibrary ? userOrvanePicturesPath(CreateIfMissing::Yes)
                                                     : RunTemporaryFolder::tempPicturePath(CreateIfMissing::Yes);
    const OV4ImportReport report = importOV4FileIntoFolder(path, pictureBase, addPicturesToLibrary);
    return !report.events.isEmpty() || !report.notes.isEmpty();
}

OV4ImportReport ImportOV4Controller::importOV4FileIntoFolder(const QString &path, const QString &pictureBase,
                                                             bool intoLibrary)
{
    OV4ImportReport report;
    if (!m_document)
        return report;
    const QScopedValueRollback inSequence(m_inImportSequence, true);
    {
        const std::unique_ptr<ProgressPanel> panel = beginProgress(m_window, true);
        OV4DocumentImport importer(*m_document, pictureBase, showing(*panel, QStringLiteral("ImportingImagesMsg")),
                                   showing(*panel, QStringLiteral("ImportAddingEventsToDoc")));
        report = importer.importOV4FileAtPath(path);
    }
    if (intoLibrary && report.picturesSaved > 0)
        NotificationCenter::defaultCenter().post(showiMediaBrowserNotification);
    if (report.outside > 0)
        alertOutsideOfCalendar(m_window);
    LegacyImportAlerts::reportPictures(report.picturesKeptInOldFormat, report.picturesNotSaved, path, m_window);
    LegacyImportAlerts::reportFailedEvents(report.failedTitles, path, m_window);
    return report;
}

int ImportOV4Controller::importImagesFromClassicResourceFile()
{
    const QScopedValueRollback inSequence(m_inImportSequence, true);
    FilePanelRequest panel;
    panel.title = ovString(QStringLiteral("ImportClassicPicturesPanelTitle"));
    panel.window = m_window;
    const std::optional<QStringList> paths = Prompter::current().runOpenPanelForFiles(panel);
    return paths ? importImagesFromClassicResourceFiles(*paths) : 0;
}

int ImportOV4Controller::importImagesFromClassicResourceFiles(const QStringList &paths)
{
    const QScopedValueRollback inSequence(m_inImportSequence, true);
    int handled = 0;
    for (const QString &path : paths) {
        const std::optional<QList<LegacyPicture>> pictures = ClassicIcons::carbonIconResourcesAsImagesAtPath(path);
        if (!pictures || pictures->isEmpty())
            continue;
        const std::optional<QString> folder = LegacyPictureSaving::createFolderPathForImageSourceFileName(
            LegacyPictureNames(path).sourceName(), PictureFolderKind::Library);
        if (!folder)
            continue;
        SavedLegacyPictures saved;
        {
            // Saving pictures is quick and leaves nothing half done to undo.
            const std::unique_ptr<ProgressPanel> panel = beginProgress(m_window, false);
            saved = LegacyPictureSaving::savePictures(*pictures, folder,
                                                      showing(*panel, QStringLiteral("ImportingImagesMsg")));
        }
        handled += int(saved.saved.size());
        LegacyImportAlerts::reportPictures(saved.keptInOldFormat, saved.notSaved, path, m_window);
    }
    if (handled > 0)
        NotificationCenter::defaultCenter().post(showiMediaBrowserNotification);
    return handled;
}
