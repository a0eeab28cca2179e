/*
 * Keeps one entry per upload, refreshed by the reply's own progress signal, and adds the entries
 * up when a total is asked for. Removing a reply takes its bytes out of both totals, so finished
 * uploads no longer count in either.
 */
#include "exchange/publish/UploadProgressMonitor.h"

#include <QNetworkReply>

void UploadProgressMonitor::monitorTransaction(QNetworkReply *reply, qint64 bytes)
{
    m_inFlight.insert(reply, {reply, bytes, 0});
    // With the reply as context the connection ends with it; the lookup skips progress that comes
    // after remove().
    QObject::connect(reply, &QNetworkReply::uploadProgress, reply, [this, reply](qint64 sent, qint64) {
        if (auto found = m_inFlight.find(reply); found != m_inFlight.end())
            found->sent = sent;
    });
}

void UploadProgressMonitor::remove(QNetworkReply *reply)
{
    m_inFlight.remove(reply);
}

qint64 UploadProgressMonitor::totalBytesToMove() const
{
    qint64 total = 0;
    for (const Transfer &transfer : m_inFlight)
        total += transfer.bytes;
    return total;
}

qint64 UploadProgressMonitor::bytesMovedSoFar() const
{
    qint64 moved = 0;
    for (const Transfer &transfer : m_inFlight)
        moved += transfer.sent;
    return moved;
}

void UploadProgressMonitor::abortTransactions()
{
    // An abort finishes its reply at once, which removes it from the list.
    const QList<Transfer> transfers = m_inFlight.values();
    for (const Transfer &transfer : transfers)
        if (transfer.reply)
            transfer.reply->abort();
}
