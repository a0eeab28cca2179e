#pragma once

#include "exchange/ExchangeSequence.h"
#include "exchange/calendars/ImportedEventsRun.h"
#include "exchange/calendars/ServerFetch.h"

#include <QString>
#include <QStringList>

class CalendarImportPanels;
class CredentialStore;
class ImportControllers;
struct DavAccount;

// Imports calendars, read from .ics files and folders or fetched from a
// calendar server, into the hub's target document. Everything is read
// before anything changes: a source that cannot be read refuses the whole
// import. Events keep their UID as sync identifier, so an import that
// updates finds the events an earlier one made.
class SystemCalendarImportController : public ImportSequence
{
public:
    explicit SystemCalendarImportController(ImportControllers &hub);

    bool isInImportSequence() const override { return m_inImportSequence || m_run.running() || m_server.running(); }
    // Stops the server exchange or the import under way.
    void importCancel() override;

    // Through the sheets: a server account (its password kept in `keyring`),
    // then the calendars ticked of it, each event updating the one an
    // earlier import made or not as the user chose.
    ImportReport selectCalendarsForImport(CalendarImportPanels &panels, CredentialStore &keyring);

    ImportReport importFromFiles(const QStringList &paths, ImportedEventWriter::Existing existing);
    // The calendars named (all when none) of a server account.
    ImportReport importFromServer(const DavAccount &account, CredentialStore &passwords, const QStringList &calendars,
                                  ImportedEventWriter::Existing existing);
    // Calendars already read; `source` names them in errors, and
    // `calendarsElsewhere` those of a server account that another server
    // keeps, which were not imported.
    ImportReport importCalendars(const QList<ImportedCalendar> &calendars, ImportedEventWriter::Existing existing,
                                 const QString &source, const QStringList &calendarsElsewhere);

private:
    ImportControllers &m_hub;
    ImportedEventsRun m_run;
    ServerFetch m_server;
    bool m_inImportSequence = false;
};
