#pragma once

#include "exchange/calendars/CredentialStore.h"
#include "exchange/calendars/DavAccount.h"

#include <QStringList>

#include <optional>

class CalendarImportPanels;
class ServerFetch;
class QWidget;

// What the sheets of a server import chose.
struct ChosenCollections
{
    DavAccount account;
    // The collections ticked, maybe none.
    QStringList names;
    bool updateExisting = true;
};

// Asks for a server account and which of its collections to import: the
// account sheet (the last account filled in; a password typed goes into the
// keyring once the server has taken it, none typed is taken from the
// keyring), then the collections sheet, listed by name while it is up. A
// listing that fails is told to the user.
class DavAccountChooser
{
public:
    DavAccountChooser(CalendarImportPanels &panels, CredentialStore &keyring, ServerFetch &server, QWidget *window);

    // None when the user cancelled or the listing failed.
    std::optional<ChosenCollections> choose(DavAccount::Kind kind);
    // The chosen account's password, for the fetch that follows.
    CredentialStore &passwords() { return m_passwords; }

private:
    CalendarImportPanels &m_panels;
    CredentialStore &m_keyring;
    ServerFetch &m_server;
    QWidget *m_window;
    MemoryCredentialStore m_passwords;
};
