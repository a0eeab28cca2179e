#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

// Fetches one release description, asynchronously on the thread it lives
// on: nothing ever waits for it. Only http and https addresses; a body of at
// most MaxBytes; the whole fetch within the time-out; at most MaxRedirects
// redirects, none from https to http. Anything else ends without a body.
class ReleaseFetch : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 MaxBytes = 256 * 1024;
    static constexpr int MaxRedirects = 3;
    static constexpr int DefaultTimeoutMs = 15000;

    explicit ReleaseFetch(QObject *parent = nullptr);
    ~ReleaseFetch() override;

    void setTimeout(int milliseconds) { m_timer.setInterval(milliseconds); }
    // Starts the fetch; `finished` follows once, also for an address refused at once.
    void start(const QUrl &url);

Q_SIGNALS:
    // The body of a successful answer, or nothing.
    void finished(const std::optional<QByteArray> &body);

private:
    void request(const QUrl &url);
    void readAvailable();
    void replyFinished();
    void finish(const std::optional<QByteArray> &body);

    QNetworkAccessManager *m_network;
    QPointer<QNetworkReply> m_reply;
    QTimer m_timer;
    QByteArray m_body;
    int m_redirects = 0;
    bool m_running = false;
};
