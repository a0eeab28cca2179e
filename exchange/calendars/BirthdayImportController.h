#pragma once

#include "exchange/ExchangeSequence.h"
#include "exchange/calendars/ImportedEventsRun.h"
#include "exchange/calendars/ServerFetch.h"
#include "exchange/calendars/VCardReader.h"

#include <QStringList>

class CalendarImportPanels;
class CredentialStore;
class ImportControllers;
struct DavAccount;

// Imports the birthdays of people, read from vCard files or fetched from an
// address server, as yearly all-day events of the hub's target document.
// The user confirms the number found first, told which cards were skipped
// and why (damaged, a birthday that is no date, no name to title it with);
// none found, or none that could be added, says so and changes nothing. Each person's event carries the card's identifier, so importing
// again moves the same event to the birthday and keeps its title.
class BirthdayImportController : public ImportSequence
{
public:
    explicit BirthdayImportController(ImportControllers &hub);

    bool isInImportSequence() const override { return m_inImportSequence; }
    void importCancel() override;

    ImportReport importFromFiles(const QStringList &paths);
    // The address books named (all when none) of a server account.
    ImportReport importFromServer(const DavAccount &account, CredentialStore &passwords, const QStringList &books);
    // Through the sheets: an address server account (its password kept in
    // `keyring`), then the address books ticked of it.
    ImportReport importFromServerSheets(CalendarImportPanels &panels, CredentialStore &keyring);
    // `skipped` are the cards read as damaged or too large; `source` names
    // where they came from, `booksElsewhere` the address books of a server
    // account that another server keeps, which were not imported.
    ImportReport importPeople(const QList<VCardPerson> &people, const QList<int> &skipped, const QString &source,
                              const QStringList &booksElsewhere);

private:
    // Why cards made no birthday, for the question before the import.
    static QString skippedCardsText(const QList<int> &damaged, const QList<int> &undated, const QList<int> &nameless);

    ImportControllers &m_hub;
    ImportedEventsRun m_run;
    ServerFetch m_server;
    bool m_inImportSequence = false;
};
