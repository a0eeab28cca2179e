/*
 * Runs one import at a time into the target document. A command claims the hub through
 * startImport(), gathers what its importer needs (files, panels, credentials) and hands over.
 * setImporting(false) releases the hub and runs the work that waited for the import to end.
 * Cancelling goes through a table of importers to the one in sequence.
 */
#include "exchange/import/ImportControllers.h"

#include "document/CalendarDocument.h"
#include "exchange/ExchangeLog.h"
#include "exchange/calendars/CredentialStore.h"
#include "exchange/calendars/QtCalendarImportPanels.h"
#include "platform/prompt/Prompter.h"
#include "platform/strings/LocalizedString.h"

ImportControllers::ImportControllers(CalendarDocument *document)
    : m_importTargetDocument(document)
{
    setImporter(Importer::EventFile, &m_eventFileImportController);
    setImporter(Importer::SystemCalendar, &m_systemCalendarImportController);
    setImporter(Importer::AddressBook, &m_birthdayImportController);
    setImporter(Importer::Holidays, &m_holidayImportController);
}

ImportControllers::~ImportControllers() = default;

CalendarDocument *ImportControllers::importTargetDocument() const
{
    return m_importTargetDocument;
}

void ImportControllers::setImportTargetDocument(CalendarDocument *document)
{
    m_importTargetDocument = document;
}

void ImportControllers::setImporter(Importer place, ImportSequence *importer)
{
    m_importers.at(size_t(place)) = importer;
}

// A refusal is silent here, as startImport() gets no command name to log. Unlike the other
// commands, this one does not release the hub in its own body: further imports are refused until
// setImporting(false) is called.
void ImportControllers::importEventsFromFile()
{
    if (!startImport())
        return;
    resetStatusPanel();
    m_eventFileImportController.importEvents();
}

std::optional<QStringList> ImportControllers::chooseFiles(const QString &titleKey, const QStringList &types) const
{
    FilePanelRequest request;
    request.title = ovString(titleKey);
    request.allowedFileTypes = types;
    request.window = m_sheetWindow;
    return Prompter::current().runOpenPanelForFiles(request);
}

void ImportControllers::importCalendarFiles()
{
    if (!startImport("importCalendarFiles"))
        return;
    // No value means there is nothing to import, but the hub must still be released below, or
    // later imports would be refused.
    if (const std::optional<QStringList> files = chooseFiles(QStringLiteral("ImportCalendarsPanelTitle"), {QStringLiteral("ics")}))
        m_systemCalendarImportController.importFromFiles(*files, ImportedEventWriter::Existing::Updated);
    setImporting(false);
}

void ImportControllers::importBirthdaysFromFiles()
{
    if (!startImport("importBirthdaysFromFiles"))
        return;
    if (const std::optional<QStringList> files =
            chooseFiles(QStringLiteral("ImportBirthdaysPanelTitle"), {QStringLiteral("vcf"), QStringLiteral("vcard")}))
        m_birthdayImportController.importFromFiles(*files);
    setImporting(false);
}

void ImportControllers::importFromCalendarServer()
{
    if (!startImport("importFromCalendarServer"))
        return;
    m_systemCalendarImportController.selectCalendarsForImport(calendarImportPanels(), credentialStore());
    setImporting(false);
}

void ImportControllers::importBirthdaysFromServer()
{
    if (!startImport("importBirthdaysFromServer"))
        return;
    resetStatusPanel();
    m_birthdayImportController.importFromServerSheets(calendarImportPanels(), credentialStore());
    setImporting(false);
}

void ImportControllers::importHolidays()
{
    if (!startImport("importHolidays"))
        return;
    m_holidayImportController.importHolidaysForDocument(calendarImportPanels());
    setImporting(false);
}

// Panels set from outside come first. Otherwise the window panels are made on first need and kept,
// so later imports share the same object.
CalendarImportPanels &ImportControllers::calendarImportPanels()
{
    if (m_calendarImportPanels)
        return *m_calendarImportPanels;
    if (!m_windowPanels)
        m_windowPanels = std::make_unique<QtCalendarImportPanels>();
    return *m_windowPanels;
}

CredentialStore &ImportControllers::credentialStore()
{
    if (m_credentialStore)
        return *m_credentialStore;
    // The keychain store is made only when no other store was set and an import asks for one.
    if (!m_keyring)
        m_keyring = std::make_unique<KeychainCredentialStore>();
    return *m_keyring;
}

// At most one importer gets the cancel, the first in the table that is in sequence; with none,
// nothing happens.
void ImportControllers::importCancel()
{
    for (ImportSequence *importer : m_importers) {
        if (importer && importer->isInImportSequence()) {
            importer->importCancel();
            return;
        }
    }
}

void ImportControllers::setImporting(bool importing)
{
    m_importing = importing;
    if (importing)
        return;
    // The list is emptied before its callbacks run, so one that starts an import and queues more
    // work adds to a fresh list instead of the one being walked. The flag is already down by then,
    // so a callback can start an import.
    for (const std::function<void()> &then : std::exchange(m_whenImportEnds, {}))
        then();
}

// During an import the callbacks wait and later run in the order they were added; otherwise the
// callback runs before this returns.
void ImportControllers::whenImportEnds(std::function<void()> then)
{
    if (m_importing)
        m_whenImportEnds.push_back(std::move(then));
    else
        then();
}

// A true result claims the hub, and setImporting(false) has to follow on each path out, early
// returns included. After false the caller must not release it, since the claim belongs to the
// import already running.
bool ImportControllers::startImport(const char *command)
{
    if (m_importing) {
        if (command)
            qCWarning(exchangeLog, "ImportControllers::%s: another import is in progress", command);
        return false;
    }
    m_importing = true;
    return true;
}
