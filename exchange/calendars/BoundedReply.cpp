#include "exchange/calendars/BoundedReply.h"

#include "exchange/calendars/DavStop.h"

#include <QEventLoop>
#include <QNetworkReply>

#include <algorithm>

namespace {

// What Qt holds of an answer before it is read here; past it, it stops
// reading from the connection until this is read.
constexpr qint64 ReadBuffer = 256 * 1024;

} // namespace

BoundedReply::BoundedReply(QNetworkReply *reply, Limits limits, Body body, const DavStop *stop,
                           std::function<void()> ended)
    : m_reply(reply)
    , m_limits(limits)
    , m_keep(body)
    , m_ended(std::move(ended))
{
    m_reply->setReadBufferSize(ReadBuffer);
    // A request with a body is started on the event loop's next turn, and
    // the connection's thread hears of the limit only once it is: said
    // again right after, before the answer's first byte can be read, or
    // the thread reads what a fast server sends for as long as this thread
    // takes to come round to it.
    QMetaObject::invokeMethod(&m_context, [this] { limitReading(); }, Qt::QueuedConnection);
    QObject::connect(m_reply, &QNetworkReply::readyRead, &m_context, [this] { readArrived(); });
    QObject::connect(m_reply, &QNetworkReply::metaDataChanged, &m_context, [this] {
        limitReading();
        const QVariant announced = m_reply->header(QNetworkRequest::ContentLengthHeader);
        if (announced.isValid() && announced.toLongLong() > m_limits.largest)
            end(Ending::TooLarge);
    });
    QObject::connect(m_reply, &QNetworkReply::finished, &m_context, [this] {
        if (m_ending != Ending::Running)
            return;
        readArrived();
        if (m_ending == Ending::Running)
            end(Ending::Answered);
    });
    m_limit.setSingleShot(true);
    QObject::connect(&m_limit, &QTimer::timeout, &m_context, [this] { end(Ending::TimedOut); });
    m_limit.start(m_limits.milliseconds);
    if (stop) {
        QObject::connect(stop, &DavStop::stopped, &m_context, [this] { end(Ending::Stopped); });
        if (stop->isStopped())
            QTimer::singleShot(0, &m_context, [this] { end(Ending::Stopped); });
    }
}

BoundedReply::~BoundedReply()
{
    m_ended = nullptr;
    QObject::disconnect(m_reply, nullptr, &m_context, nullptr);
    if (m_ending == Ending::Running)
        m_reply->abort();
    m_reply->deleteLater();
}

BoundedReply::Ending BoundedReply::wait()
{
    if (m_ending != Ending::Running)
        return m_ending;
    QEventLoop loop;
    const std::function<void()> told = std::move(m_ended);
    m_ended = [&loop, told] {
        if (told)
            told();
        loop.quit();
    };
    loop.exec();
    m_ended = told;
    return m_ending;
}

void BoundedReply::limitReading()
{
    // Said again as the answer comes: the request may have been under way
    // before the first saying, which then went unheard, and the answer would
    // be read from the connection as fast as it comes, whatever is counted
    // here.
    m_reply->setReadBufferSize(ReadBuffer);
}

void BoundedReply::readArrived()
{
    limitReading();
    while (m_ending == Ending::Running && m_reply->bytesAvailable() > 0) {
        const QByteArray chunk = m_reply->read(std::min<qint64>(m_reply->bytesAvailable(), ReadBuffer));
        if (chunk.isEmpty())
            break;
        m_received += chunk.size();
        if (m_received > m_limits.largest) {
            end(Ending::TooLarge);
            return;
        }
        if (m_keep == Body::Kept)
            m_body += chunk;
    }
}

void BoundedReply::end(Ending ending)
{
    if (m_ending != Ending::Running)
        return;
    m_ending = ending;
    m_limit.stop();
    if (ending != Ending::Answered) {
        m_body.clear();
        // Finishes the reply at once; its own finished is not waited for.
        m_reply->abort();
    }
    if (m_ended)
        m_ended();
}

QString BoundedReply::endingText() const
{
    switch (m_ending) {
    case Ending::TooLarge:
        return QStringLiteral("the answer is larger than %1 MiB").arg(double(m_limits.largest) / (1024 * 1024));
    case Ending::TimedOut:
        return QStringLiteral("no answer within %1 s").arg(m_limits.milliseconds / 1000.0);
    case Ending::Stopped:
        return QStringLiteral("stopped");
    case Ending::Running:
    case Ending::Answered:
        break;
    }
    return {};
}
