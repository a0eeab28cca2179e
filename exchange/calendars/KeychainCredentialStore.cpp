/*
 * Keeps account passwords in the system keychain under one service name, holding each caller in a
 * nested event loop until the asynchronous job ends.
 */
#include "exchange/calendars/CredentialStore.h"

#include <QEventLoop>

#include <qt6keychain/keychain.h>

namespace {

const QString KeychainService = QStringLiteral("Orvane calendar accounts");

// Runs a keychain job to its end, the event loop turning meanwhile.
bool finished(QKeychain::Job &job)
{
    // The job lives on the caller's stack, so it must not delete itself when it finishes.
    job.setAutoDelete(false);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
    return job.error() == QKeychain::NoError;
}

} // namespace

std::optional<QString> KeychainCredentialStore::password(const QString &account)
{
    QKeychain::ReadPasswordJob job(KeychainService);
    job.setKey(account);
    // A missing entry gives none, just as any other keychain error does.
    if (!finished(job))
        return std::nullopt;
    return job.textData();
}

bool KeychainCredentialStore::setPassword(const QString &account, const QString &password)
{
    QKeychain::WritePasswordJob job(KeychainService);
    job.setKey(account);
    job.setTextData(password);
    return finished(job);
}
