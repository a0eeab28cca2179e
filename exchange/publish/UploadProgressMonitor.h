#pragma once

#include <QHash>
#include <QPointer>
#include <QtGlobal>

class QNetworkReply;

// The transfers in flight: how many bytes they move and have moved, and
// aborting them all at once.
class UploadProgressMonitor
{
public:
    // Follows `reply`, which sends `bytes`, until it is removed.
    void monitorTransaction(QNetworkReply *reply, qint64 bytes);
    void remove(QNetworkReply *reply);

    int transactionsInProgress() const { return int(m_inFlight.size()); }
    qint64 totalBytesToMove() const;
    qint64 bytesMovedSoFar() const;
    void abortTransactions();

private:
    struct Transfer
    {
        QPointer<QNetworkReply> reply;
        qint64 bytes = 0;
        qint64 sent = 0;
    };
    QHash<QNetworkReply *, Transfer> m_inFlight;
};
