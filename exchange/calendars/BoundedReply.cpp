#include "exchange/calendars/BoundedReply.h"

#include "exchange/calendars/DavStop.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkReply>

#include <algorithm>

namespace {

// What Qt holds of an answer before it is read here; past it, it stops
// reading from the connection until this is read.
constexpr qint64 ReadBuffer = 256 * 1024;

} // namespace

BoundedReply::BoundedReply(QNetworkReply *reply, ExchangeBounds &&own, Reader reader, const DavStop *stop,
                           std::function<void()> ended)
    : BoundedReply(reply, std::optional<ExchangeBounds>(std::move(own)), nullptr, std::move(reader), stop,
                   std::move(ended))
{
}

BoundedReply::BoundedReply(QNetworkReply *reply, ExchangeBounds &exchange, Reader reader, const DavStop *stop,
                           std::function<void()> ended)
    : BoundedReply(reply, std::nullopt, &exchange, std::move(reader), stop, std::move(ended))
{
}

BoundedReply::BoundedReply(QNetworkReply *reply, std::optional<ExchangeBounds> own, ExchangeBounds *bounds,
                           Reader reader, const DavStop *stop, std::function<void()> ended)
    : m_reply(reply)
    , m_own(std::move(own))
    , m_bounds(m_own ? &*m_own : bounds)
    , m_reader(std::move(reader))
    , m_ended(std::move(ended))
{
    m_bounds->beginRequest();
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
        if (announced.isValid() && !m_bounds->announce(announced.toLongLong()))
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
    QObject::connect(&m_limit, &QTimer::timeout, &m_context, [this] {
        // Time given back meanwhile is the server's again.
        if (m_bounds->millisecondsLeft() > 0)
            restartLimit();
        else
            end(Ending::TimedOut);
    });
    restartLimit();
    if (stop) {
        // Told from the thread that stops, which may be another than this
        // one's: heard on this one's event loop, which the wait turns.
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

void BoundedReply::restartLimit()
{
    m_limit.start(m_bounds->millisecondsLeft());
}

void BoundedReply::readArrived()
{
    limitReading();
    while (m_ending == Ending::Running && m_reply->bytesAvailable() > 0) {
        const QByteArray piece = m_reply->read(std::min<qint64>(m_reply->bytesAvailable(), ReadBuffer));
        if (piece.isEmpty())
            break;
        if (!m_bounds->take(piece.size())) {
            end(Ending::TooLarge);
            return;
        }
        if (!m_reader)
            continue;
        QElapsedTimer reading;
        reading.start();
        const bool taken = m_reader(piece);
        m_bounds->giveBack(reading.elapsed());
        if (!taken) {
            end(Ending::Refused);
            return;
        }
    }
}

void BoundedReply::end(Ending ending)
{
    if (m_ending != Ending::Running)
        return;
    m_ending = ending;
    m_limit.stop();
    // Finishes the reply at once; its own finished is not waited for.
    if (ending != Ending::Answered)
        m_reply->abort();
    if (m_ended)
        m_ended();
}

QString BoundedReply::endingText() const
{
    switch (m_ending) {
    case Ending::TooLarge:
        return m_bounds->tooLargeText();
    case Ending::TimedOut:
        return m_bounds->timedOutText();
    case Ending::Stopped:
        return QStringLiteral("stopped");
    case Ending::Running:
    case Ending::Answered:
    case Ending::Refused:
        break;
    }
    return {};
}
