/*
 * Downloads a small body over HTTP, driven by the signals of the network reply and one timer.
 * start sets up the state and request sends one hop; readAvailable collects bytes, and
 * replyFinished either requests the redirect target or ends the fetch. Every ending passes through
 * finish, where m_running lets only the first one be announced.
 */
#include "app/update/ReleaseFetch.h"

#include "app/AppLog.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <utility>

namespace {

bool isWebAddress(const QUrl &url)
{
    return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

} // namespace

ReleaseFetch::ReleaseFetch(QObject *parent) : QObject(parent), m_network(new QNetworkAccessManager(this))
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(DefaultTimeoutMs);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        qCWarning(appLog, "ReleaseFetch: no answer in %d ms", m_timer.interval());
        finish(std::nullopt);
    });
}

ReleaseFetch::~ReleaseFetch()
{
    if (m_reply)
        m_reply->abort();
}

void ReleaseFetch::start(const QUrl &url)
{
    m_redirects = 0;
    m_running = true;
    // Started once per fetch and not again in request, so redirects share the same time.
    m_timer.start();
    request(url);
}

void ReleaseFetch::request(const QUrl &url)
{
    if (!isWebAddress(url)) {
        qCWarning(appLog, "ReleaseFetch: refused the address %s", qPrintable(url.toString()));
        // Announced from the event loop, as every other ending is.
        QTimer::singleShot(0, this, [this] { finish(std::nullopt); });
        return;
    }
    QNetworkRequest request(url);
    // Redirects are followed here, where their number and scheme are checked.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // Each hop starts empty; otherwise the text of a redirect answer would stand in front of the
    // final body.
    m_body.clear();
    m_reply = m_network->get(request);
    connect(m_reply, &QNetworkReply::readyRead, this, &ReleaseFetch::readAvailable);
    connect(m_reply, &QNetworkReply::finished, this, &ReleaseFetch::replyFinished);
}

void ReleaseFetch::readAvailable()
{
    const qint64 announced = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    // One byte beyond the limit is enough to prove that the body is too large, and no more is
    // taken. With 262000 bytes held, at most 145 more are read, since the limit is 262144.
    m_body += m_reply->read(MaxBytes + 1 - m_body.size());
    // Without a length header the announced size is 0 and only the bytes received count; with one,
    // a large answer is given up at its first data.
    if (announced > MaxBytes || m_body.size() > MaxBytes) {
        qCWarning(appLog, "ReleaseFetch: the answer is larger than %lld bytes", MaxBytes);
        finish(std::nullopt);
    }
}

void ReleaseFetch::replyFinished()
{
    if (!m_reply)
        return;
    QNetworkReply *reply = m_reply;
    reply->deleteLater();
    // Cleared before the branches below, because request stores the next reply here and finish
    // would abort whatever it still finds.
    m_reply = nullptr;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 300 && status < 400 && reply->hasRawHeader("Location")) {
        // A relative Location such as "/new" takes scheme and host from the address that answered.
        const QUrl target = reply->url().resolved(QUrl::fromEncoded(reply->rawHeader("Location")));
        // Counted before the comparison: the third redirect is followed, the fourth ends the
        // fetch.
        if (++m_redirects > MaxRedirects) {
            qCWarning(appLog, "ReleaseFetch: more than %d redirects", MaxRedirects);
            finish(std::nullopt);
        } else if (reply->url().scheme() == QLatin1String("https") && target.scheme() != QLatin1String("https")) {
            qCWarning(appLog, "ReleaseFetch: refused a redirect from https to %s", qPrintable(target.toString()));
            finish(std::nullopt);
        } else {
            // request tests the scheme again, so a redirect to something other than http or https
            // is refused there. A step from http up to https is allowed.
            request(target);
        }
        return;
    }
    if (reply->error() != QNetworkReply::NoError || status != 200) {
        qCWarning(appLog, "ReleaseFetch: %s (status %d)", qPrintable(reply->errorString()), status);
        finish(std::nullopt);
        return;
    }
    // Picks up what is left unread when the reply finishes, under the same limit as in
    // readAvailable.
    m_body += reply->read(MaxBytes + 1 - m_body.size());
    if (m_body.size() > MaxBytes) {
        finish(std::nullopt);
        return;
    }
    finish(m_body);
}

void ReleaseFetch::finish(const std::optional<QByteArray> &body)
{
    if (!std::exchange(m_running, false))
        return;
    m_timer.stop();
    if (m_reply) {
        QNetworkReply *reply = m_reply;
        m_reply = nullptr;
        // Must come before abort, which emits finished itself and would lead back into
        // replyFinished.
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    // The body passed in is a separate copy inside the optional, so clearing the member does not
    // empty it. The signal comes last, when timer and reply are already settled, so a receiver can
    // start another fetch from it.
    m_body.clear();
    Q_EMIT finished(body);
}
