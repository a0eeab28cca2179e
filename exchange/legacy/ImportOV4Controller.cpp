/*
 * Brings in old documents, old event text files and files of classic icons. The three commands
 * claim the import through the hub, ask for files, hand over to the import methods and release the
 * hub; the import methods also work from a path without a panel. Documents and text are read off
 * the main thread through m_run, then added under the status panel, and the alerts come last.
 * m_inImportSequence marks the whole run, m_importing the part that makes things, and
 * m_cancelImport carries a cancel into the progress callbacks.
 */
#include "exchange/legacy/ImportOV4Controller.h"

#include "document/CalendarDocument.h"
#include "document/DocumentConstants.h"
#include "exchange/calendars/OV4EventTextFile.h"
#include "exchange/eventfile/EventFileReading.h"
#include "exchange/eventfile/EventFileText.h"
#include "exchange/import/ImportControllers.h"
#include "exchange/import/ImportOutcomeAlert.h"
#include "exchange/legacy/LegacyConstants.h"
#include "exchange/legacy/LegacyImportAlerts.h"
#include "exchange/legacy/OV4DocumentImport.h"
#include "exchange/legacy/readers/ClassicIcons.h"
#include "exchange/legacy/readers/OV4File.h"
#include "exchange/legacy/readers/OV4HunkFile.h"
#include "platform/files/RunTemporaryFolder.h"
#include "platform/files/UserPictureLibrary.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/prompt/Prompter.h"
#include "platform/strings/LocalizedString.h"
#include "platform/strings/StringFormat.h"
#include "platform/values/Clock.h"

#include <QFileInfo>
#include <QScopedValueRollback>

#include <new>
#include <variant>

namespace {

constexpr double ProgressSteps = 100;

const QStringList OldEventTextExtensions{QStringLiteral("txt"), QStringLiteral("text")};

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

ImportOV4Controller::ImportOV4Controller(ImportControllers &hub)
    : m_hub(hub)
    , m_run(hub)
{
    // The hub is given a plain pointer, which the destructor clears again, so the hub must outlive
    // the controller.
    m_hub.setImporter(ImportControllers::Importer::PreviousVersion, this);
}

ImportOV4Controller::~ImportOV4Controller()
{
    m_hub.setImporter(ImportControllers::Importer::PreviousVersion, nullptr);
}

void ImportOV4Controller::importCancel()
{
    // A cancel can fall in either stage: the reading is stopped through m_run, the adding by the
    // flag that the progress callbacks answer with.
    if (m_run.running())
        m_run.cancel();
    if (m_importing)
        m_cancelImport = true;
    m_hub.statusPanel().showStopping();
}

LegacyProgress ImportOV4Controller::progress(const QString &messageKey)
{
    // The callback answers true to go on and false once a cancel has come. It captures this, so it
    // must not be called after the controller is gone.
    return [this, message = ovString(messageKey)](int done, int total) {
        StatusPanel &panel = m_hub.statusPanel();
        if (done == 0)
            panel.setMessage(message);
        // ProgressSteps is a double, so 5 of 20 gives 25 and 1 of 3 about 33.3. A total of 0 is
        // shown as 0 instead of being divided by.
        panel.setValue(total > 0 ? ProgressSteps * done / total : 0);
        panel.poll();
        // Read after poll, so a cancel that comes in during it counts at this step already.
        return !m_cancelImport;
    };
}

void ImportOV4Controller::showStatusPanel()
{
    // A cancel left from an earlier import would otherwise stop this one at its first progress
    // call.
    m_cancelImport = false;
    m_hub.resetStatusPanel();
    m_hub.statusPanel().setDeterminate(ProgressSteps);
    m_hub.statusPanel().show(m_hub.sheetWindow());
}

// Commands -----------------------------------------------------------------------

void ImportOV4Controller::importFromOrvane45()
{
    if (!m_hub.startImport("importFromOrvane45"))
        return;
    const QScopedValueRollback inSequence(m_inImportSequence, true);
    FilePanelRequest panel;
    panel.title = ovString(QStringLiteral("ImportOldDocumentPanelTitle"));
    panel.window = m_hub.sheetWindow();
    panel.showsFile = &OV4HunkFile::isOV4File;
    if (const std::optional<QString> path = Prompter::current().runOpenPanel(panel)) {
        // Read first: the question is only for a document that brings pictures.
        OV4ImportReport report;
        // The outer optional is empty when nothing was read, as after a cancel or with no document
        // to import into. The inner one is what opening the file gave, and it is passed on even
        // when empty.
        if (const std::optional<std::optional<OV4File>> file = readOV4File(*path, report)) {
            // No pictures, or the answer No, means the run's temporary folder.
            const PictureDestination destination = *file && !(*file)->images().isEmpty() && askAddImagesToLibrary()
                                                       ? PictureDestination::Library
                                                       : PictureDestination::OtherFolder;
            importReadOV4File(*file, *path, [destination] { return pictureBase(destination); }, destination);
        }
    }
    // Reached also when the panel was cancelled or nothing was read. A new early return after
    // startImport must do this too, or the hub would stay marked as importing.
    m_hub.setImporting(false);
}

bool ImportOV4Controller::askAddImagesToLibrary() const
{
    AlertRequest question;
    question.window = m_hub.sheetWindow();
    question.style = AlertStyle::Informational;
    question.messageText = ovString(QStringLiteral("AddImagesToLibraryTitle"));
    question.informativeText = ovString(QStringLiteral("AddImagesToLibraryMsg"));
    question.buttons = {ovString(QStringLiteral("Yes")), ovString(QStringLiteral("No"))};
    // Yes is listed first, so it is the answer First; the two must change together.
    return Prompter::current().runAlert(question) == AlertAnswer::First;
}

void ImportOV4Controller::importFromOrvane4EventTextFile()
{
    if (!m_hub.startImport("importFromOrvane4EventTextFile"))
        return;
    const QScopedValueRollback inSequence(m_inImportSequence, true);
    FilePanelRequest panel;
    panel.title = ovString(QStringLiteral("ImportOldEventTextPanelTitle"));
    panel.window = m_hub.sheetWindow();
    panel.allowedFileTypes = OldEventTextExtensions;
    if (const std::optional<QString> path = Prompter::current().runOpenPanel(panel))
        importOV4EventTextFileAtPath(*path);
    m_hub.setImporting(false);
}

int ImportOV4Controller::importImagesFromClassicResourceFile()
{
    if (!m_hub.startImport("importImagesFromClassicResourceFile"))
        return 0;
    const QScopedValueRollback inSequence(m_inImportSequence, true);
    FilePanelRequest panel;
    panel.title = ovString(QStringLiteral("ImportClassicPicturesPanelTitle"));
    panel.window = m_hub.sheetWindow();
    const std::optional<QStringList> paths = Prompter::current().runOpenPanelForFiles(panel);
    const int saved = paths ? importImagesFromClassicResourceFiles(*paths) : 0;
    m_hub.setImporting(false);
    return saved;
}

// Imports ------------------------------------------------------------------------

QString ImportOV4Controller::pictureBase(PictureDestination destination)
{
    // The folder is made if missing on the call itself, so this is handed on as a function and
    // called once there are pictures to save.
    return destination == PictureDestination::Library ? userOrvanePicturesPath(CreateIfMissing::Yes)
                       : RunTemporaryFolder::tempPicturePath(CreateIfMissing::Yes);
}

bool ImportOV4Controller::importOV4FileAtPath(const QString &path, PictureDestination destination)
{
    const OV4ImportReport report =
        importOV4FileIntoFolder(path, [destination] { return pictureBase(destination); }, destination);
    // Pictures alone do not count: a document that gives 12 pictures but no event and no note
    // answers false.
    return !report.events.isEmpty() || !report.notes.isEmpty();
}

OV4ImportReport ImportOV4Controller::importOV4FileIntoFolder(const QString &path,
                                                             const std::function<QString()> &pictureBase,
                                                             PictureDestination destination)
{
    OV4ImportReport report;
    const std::optional<std::optional<OV4File>> file = readOV4File(path, report);
    return file ? importReadOV4File(*file, path, pictureBase, destination) : report;
}

std::optional<std::optional<OV4File>> ImportOV4Controller::readOV4File(const QString &path, OV4ImportReport &report)
{
    if (!m_hub.importTargetDocument())
        return std::nullopt;
    // Also when asked for without the panel: the status panel's Cancel finds
    // the importer by its sequence.
    const QScopedValueRollback inSequence(m_inImportSequence, true);
    // The path is copied into the reading, which runs on another thread, and stop lets a cancel
    // end it early.
    std::optional<std::optional<OV4File>> file = m_run.readOffMainThread<std::optional<OV4File>>(
        ovString(QStringLiteral("ImportReadingPreviousVersion")),
        [path](const std::atomic_bool &stop) { return OV4File::openFileWithPath(path, &stop); });
    if (!file)
        report.cancelled = m_run.unread().cancelled;
    return file;
}

OV4ImportReport ImportOV4Controller::importReadOV4File(const std::optional<OV4File> &file, const QString &path,
                                                       const std::function<QString()> &pictureBase,
                                                       PictureDestination destination)
{
    OV4ImportReport report;
    CalendarDocument *document = m_hub.importTargetDocument();
    if (!document)
        return report;
    const QScopedValueRollback inSequence(m_inImportSequence, true);
    showStatusPanel();
    {
        const QScopedValueRollback importing(m_importing, true);
        const bool hasPictures = file && !file->images().isEmpty();
        // pictureBase is called only for a file with pictures, so importing one without them
        // creates no folder.
        OV4DocumentImport importer(*document, hasPictures ? pictureBase() : QString(),
                                   progress(QStringLiteral("ImportingImagesMsg")),
                                   progress(QStringLiteral("ImportAddingEventsToDoc")), m_hub.mostAdded());
        // On failure the user has been told and the panel is away already. The report is still the
        // empty one, as the assignment never took place.
        if (!madeOrTold([&] { report = importer.importOV4File(file); }))
            return report;
    }
    m_hub.statusPanel().orderOut();
    // Pictures in the temporary folder do not change the library, so nothing is sent for them.
    if (destination == PictureDestination::Library && report.pictures.saved > 0)
        NotificationCenter::defaultCenter().post(showiMediaBrowserNotification);
    LegacyImportAlerts::reportPictures(report.pictures.keptInOldFormat, report.pictures.notSaved, path,
                                       m_hub.sheetWindow());
    reportImport(report, path, OldSource::Document);
    return report;
}

OV4ImportReport ImportOV4Controller::importOV4EventTextFileAtPath(const QString &path)
{
    OV4ImportReport report;
    CalendarDocument *document = m_hub.importTargetDocument();
    if (!document)
        return report;
    const QScopedValueRollback inSequence(m_inImportSequence, true);
    using Reading = std::variant<OV4EventText, DocumentError>;
    // Today is taken once, before the reading starts. An error travels back as a value, so it is
    // presented after the reading and not on the reading thread.
    const std::optional<Reading> read = m_run.readOffMainThread<Reading>(
        ovString(QStringLiteral("ImportReadingEvents")), [path, today = Clock::today()](const std::atomic_bool &stop) -> Reading {
            std::variant<QByteArray, DocumentError> bytes = EventFileReading::readFile(path, &stop);
            if (const DocumentError *error = std::get_if<DocumentError>(&bytes))
                return *error;
            return OV4EventTextFile::parse(EventFileText::decodePreviousVersionFile(std::get<QByteArray>(bytes)), today,
                                           &stop);
        });
    if (!read) {
        report.cancelled = m_run.unread().cancelled;
        return report;
    }
    if (const DocumentError *error = std::get_if<DocumentError>(&*read)) {
        error->present();
        return report;
    }
    const OV4EventText &text = std::get<OV4EventText>(*read);
    showStatusPanel();
    {
        const QScopedValueRollback importing(m_importing, true);
        // Event text brings no pictures, so the picture folder and the picture progress stay
        // empty.
        OV4DocumentImport importer(*document, QString(), {}, progress(QStringLiteral("ImportAddingEventsToDoc")),
                                   m_hub.mostAdded());
        if (!madeOrTold([&] { report = importer.importEventTextRecords(text.events); }))
            return report;
    }
    // Lines that are no date, a tab and a title are named by their numbers.
    for (const int line : text.malformedLines) {
        report.failedTitles.append(stringWithFormat(ovString(QStringLiteral("OldEventTextLine")), {QString::number(line)}));
        report.failedEventNumbers.append(line);
    }
    m_hub.statusPanel().orderOut();
    reportImport(report, path, OldSource::EventText);
    return report;
}

// False means the lack of memory has been told, so callers return without an alert of their own.
// Other exceptions pass through.
bool ImportOV4Controller::madeOrTold(const std::function<void()> &making)
{
    try {
        making();
        return true;
    } catch (const std::bad_alloc &) {
        m_hub.statusPanel().orderOut();
        ImportOutcomeAlert::outOfMemory();
        return false;
    }
}

void ImportOV4Controller::reportImport(const OV4ImportReport &report, const QString &path, OldSource source)
{
    if (report.cancelled) {
        // A stopped import gets this one alert and none of those below; 3 events and 2 notes made
        // before the stop are told as 5.
        ImportOutcomeAlert::presentStopped(report.events.size() + report.notes.size(),
                                           source == OldSource::Document ? LegacyPictureNames(path).sourceName()
                                                                         : QFileInfo(path).fileName(),
                                           m_hub.sheetWindow());
        return;
    }
    if (report.outside > 0)
        alertOutsideOfCalendar(m_hub.sheetWindow());
    if (source == OldSource::Document) {
        LegacyImportAlerts::reportEventsLeftOut(report, path, m_hub.sheetWindow());
    } else if (!report.leftOutEventNumbers.isEmpty() || !report.cutTitleNumbers.isEmpty()) {
        // For event text the numbers are carried into the type that ImportOutcomeAlert takes. When
        // no event was left out and no title cut, this step says nothing.
        ImportReport told;
        told.created = int(report.events.size());
        told.leftOut = report.leftOutEventNumbers;
        told.mostEvents = report.mostEvents;
        told.cutTitleLines = report.cutTitleNumbers;
        ImportOutcomeAlert::present(told, QFileInfo(path).fileName(), m_hub.sheetWindow());
    }
    LegacyImportAlerts::reportFailedEvents(report.failedTitles, path, m_hub.sheetWindow());
}

int ImportOV4Controller::importImagesFromClassicResourceFiles(const QStringList &paths)
{
    const QScopedValueRollback inSequence(m_inImportSequence, true);
    const QScopedValueRollback importing(m_importing, true);
    // showStatusPanel clears the flag too, but comes after the check in the loop: a leftover
    // cancel would end the loop before the first file.
    m_cancelImport = false;
    int handled = 0;
    for (const QString &path : paths) {
        if (m_cancelImport)
            break;
        // A file that gives no pictures is passed over here, before a folder is made for it.
        const std::optional<QList<LegacyPicture>> pictures = ClassicIcons::carbonIconResourcesAsImagesAtPath(path);
        if (!pictures || pictures->isEmpty())
            continue;
        const std::optional<QString> folder = LegacyPictureSaving::createFolderPathForImageSourceFileName(
            LegacyPictureNames(path).sourceName(), PictureFolderKind::Library);
        if (!folder)
            continue;
        showStatusPanel();
        const SavedLegacyPictures saved =
            LegacyPictureSaving::savePictures(*pictures, folder, progress(QStringLiteral("ImportingImagesMsg")));
        m_hub.statusPanel().orderOut();
        // The files add up: 4 pictures from one and 3 from the next answer 7. Those saved before a
        // cancel still count.
        handled += int(saved.saved.size());
        LegacyImportAlerts::reportPictures(saved.keptInOldFormat, saved.notSaved, path, m_hub.sheetWindow());
    }
    if (handled > 0)
        NotificationCenter::defaultCenter().post(showiMediaBrowserNotification);
    return handled;
}
