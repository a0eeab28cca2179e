#pragma once

#include "exchange/ExchangeSequence.h"
#include "exchange/StatusPanel.h"
#include "exchange/calendars/BirthdayImportController.h"
#include "exchange/calendars/HolidayImportController.h"
#include "exchange/calendars/SystemCalendarImportController.h"
#include "exchange/eventfile/EventFileImportController.h"
#include "exchange/import/ImportAllowance.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class CalendarDocument;
class CalendarImportPanels;
class CredentialStore;

// The one way every import reaches a document: the document's import
// commands make one hub per document, keep it, and point it at the document
// again before each command. The hub holds the importers and the status
// panel they share, lets one import run at a time, and hands the panel's
// Cancel to the importer that is running.
class ImportControllers
{
public:
    // The importers, in the order the status panel's Cancel looks for the
    // one in sequence.
    enum class Importer {
        EventFile,
        SystemCalendar,
        AddressBook,
        PreviousVersion,
        Holidays,
    };

    explicit ImportControllers(CalendarDocument *document);
    ~ImportControllers();
    ImportControllers(const ImportControllers &) = delete;
    ImportControllers &operator=(const ImportControllers &) = delete;

    // Null once the document is gone.
    CalendarDocument *importTargetDocument() const;
    void setImportTargetDocument(CalendarDocument *document);
    // The window the panels and sheets of the imports belong to; none makes
    // them application-modal.
    QWidget *sheetWindow() const { return m_sheetWindow; }
    void setSheetWindow(QWidget *window) { m_sheetWindow = window; }

    // The importer that fills a place; the hub's own fill theirs from the start.
    void setImporter(Importer place, ImportSequence *importer);
    EventFileImportController &eventFileImportController() { return m_eventFileImportController; }
    SystemCalendarImportController &systemCalendarImportController() { return m_systemCalendarImportController; }
    BirthdayImportController &birthdayImportController() { return m_birthdayImportController; }
    HolidayImportController &holidayImportController() { return m_holidayImportController; }

    // Import commands -----------------------------------------------------------
    // From an event text file the user chooses.
    void importEventsFromFile();
    // From the calendar files the user chooses, updating the events an
    // earlier import of them made.
    void importCalendarFiles();
    // The birthdays of the vCard files the user chooses.
    void importBirthdaysFromFiles();
    // The calendars the user ticks of a server account, updating the events
    // an earlier import made when the user chooses so.
    void importFromCalendarServer();
    // The birthdays of the address books the user ticks of a server account.
    void importBirthdaysFromServer();
    // The holidays the user ticks in the holiday sheet.
    void importHolidays();

    // The sheets of the server and holiday imports and where passwords are
    // kept: the window's dialogs and the desktop keyring unless others are
    // given (not owned).
    void setCalendarImportPanels(CalendarImportPanels *panels) { m_calendarImportPanels = panels; }
    void setCredentialStore(CredentialStore *store) { m_credentialStore = store; }

    // What each import may add, in occurrences (ImportAllowance): a smaller
    // bound shows an import cut short without making hundreds of thousands
    // of events.
    qint64 mostAdded() const { return m_mostAdded; }
    void setMostAdded(qint64 mostAdded) { m_mostAdded = mostAdded; }

    // The status panel's Cancel: to the first importer in sequence, if any.
    void importCancel();
    StatusPanel &statusPanel() { return m_statusPanel; }
    // An indeterminate bar, until the importer knows how much it has to do.
    void resetStatusPanel() { m_statusPanel.reset(StatusPanel::Bar::Indeterminate); }

    // An import is under way: set by the hub as it hands a command on,
    // cleared by the importer when that import has ended in any way.
    bool importing() const { return m_importing; }
    void setImporting(bool importing);
    // `then` runs as the import under way ends (at once when none is), still
    // inside the import's command: work that must wait for the command's
    // end is queued by `then`.
    void whenImportEnds(std::function<void()> then);
    // Every import command starts here: false, and nothing changed, while
    // another import runs (the log names `command` when given: the commands
    // that come from menus users may choose twice say nothing); true, and
    // an import is under way, otherwise.
    bool startImport(const char *command = nullptr);

private:
    // The files of `types` the user chooses in an open panel titled by `titleKey`.
    std::optional<QStringList> chooseFiles(const QString &titleKey, const QStringList &types) const;
    CalendarImportPanels &calendarImportPanels();
    CredentialStore &credentialStore();

    QPointer<CalendarDocument> m_importTargetDocument;
    QPointer<QWidget> m_sheetWindow;
    std::array<ImportSequence *, 5> m_importers{};
    StatusPanel m_statusPanel{[this] { importCancel(); }};
    qint64 m_mostAdded = ImportAllowance::MostAdded;
    bool m_importing = false;
    std::vector<std::function<void()>> m_whenImportEnds;
    CalendarImportPanels *m_calendarImportPanels = nullptr;
    std::unique_ptr<CalendarImportPanels> m_windowPanels;
    CredentialStore *m_credentialStore = nullptr;
    std::unique_ptr<CredentialStore> m_keyring;
    EventFileImportController m_eventFileImportController{*this};
    SystemCalendarImportController m_systemCalendarImportController{*this};
    BirthdayImportController m_birthdayImportController{*this};
    HolidayImportController m_holidayImportController{*this};
};
