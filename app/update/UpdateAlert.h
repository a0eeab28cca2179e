#pragma once

#include "app/update/ReleaseCheck.h"

#include <QString>

// Tells the user of a newer release, application-modal through the
// prompter, and opens the page the user chose in the web browser. Only the
// program's own addresses are opened, never one from the release
// description. Failures and nothing new show no alert.
class UpdateAlert
{
public:
    struct Addresses
    {
        QString updates;
        QString onlineStore;
    };
    // "UpdatesURL" and "OnlineStoreURL" of the program's string table.
    static Addresses programAddresses();

    explicit UpdateAlert(Addresses addresses = programAddresses()) : m_addresses(std::move(addresses)) {}

    void present(const ReleaseCheck &check) const;

private:
    Addresses m_addresses;
};
