#pragma once

#include <QHash>
#include <QString>

#include <optional>

// Where the passwords of server accounts are kept, by account (the address
// and the user name); never in settings, logs or command lines.
class CredentialStore
{
public:
    virtual ~CredentialStore() = default;
    virtual std::optional<QString> password(const QString &account) = 0;
    virtual bool setPassword(const QString &account, const QString &password) = 0;
};

// For a run that is handed its password (tests, tools).
class MemoryCredentialStore : public CredentialStore
{
public:
    std::optional<QString> password(const QString &account) override
    {
        return m_passwords.contains(account) ? std::optional<QString>(m_passwords.value(account)) : std::nullopt;
    }
    bool setPassword(const QString &account, const QString &password) override
    {
        m_passwords.insert(account, password);
        return true;
    }

private:
    QHash<QString, QString> m_passwords;
};

// The desktop keyring (the Secret Service), through QtKeychain.
class KeychainCredentialStore : public CredentialStore
{
public:
    std::optional<QString> password(const QString &account) override;
    bool setPassword(const QString &account, const QString &password) override;
};
