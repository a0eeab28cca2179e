#pragma once

#include "exchange/calendars/ExchangeBounds.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>

#include <functional>
#include <optional>

class DavStop;
class QNetworkReply;

// One request to a server and its answer, held to the bounds every exchange
// with a server has: the answer is counted as its bytes arrive (unpacked,
// not as progress is reported) and the exchange aborted once the answers
// are larger than allowed, or announce so; one time limit runs from the
// exchange's start to its last byte, which a server sending a byte now and
// then does not stretch; and a stop (the user's Cancel) aborts it at once.
// Qt keeps no more than a small buffer of the answer meanwhile, and nothing
// of it is kept here: each piece goes to the reader as it arrives.
class BoundedReply
{
public:
    enum class Ending {
        Running,
        // The server answered in full (whatever its status).
        Answered,
        TooLarge,
        TimedOut,
        Stopped,
        // The reader refused what arrived.
        Refused,
    };
    // Each piece of the answer as it arrives, in order; false refuses the
    // answer and ends the exchange. None: the answer is counted and dropped,
    // as for one only its status matters of.
    using Reader = std::function<bool(const QByteArray &piece)>;

    // Takes `reply` (deleted later with this), held to bounds of its own.
    // `ended` is told once, when the exchange ends, whichever way.
    BoundedReply(QNetworkReply *reply, ExchangeBounds &&own, Reader reader, const DavStop *stop = nullptr,
                 std::function<void()> ended = {});
    // One request of `exchange` (not owned), held to what is left of its bounds.
    BoundedReply(QNetworkReply *reply, ExchangeBounds &exchange, Reader reader, const DavStop *stop = nullptr,
                 std::function<void()> ended = {});
    ~BoundedReply();
    BoundedReply(const BoundedReply &) = delete;
    BoundedReply &operator=(const BoundedReply &) = delete;

    // Turns the event loop until the exchange ends.
    Ending wait();
    void stop() { end(Ending::Stopped); }

    Ending ending() const { return m_ending; }
    QNetworkReply *reply() const { return m_reply; }
    // Why an exchange that ended by its bounds or a stop ended, to follow
    // "the server's answer: " or stand alone; empty for an answered or
    // refused one (the reader knows why it refused).
    QString endingText() const;

private:
    BoundedReply(QNetworkReply *reply, std::optional<ExchangeBounds> own, ExchangeBounds *bounds, Reader reader,
                 const DavStop *stop, std::function<void()> ended);
    void limitReading();
    void readArrived();
    void restartLimit();
    void end(Ending ending);

    QNetworkReply *m_reply;
    std::optional<ExchangeBounds> m_own;
    ExchangeBounds *m_bounds;
    Reader m_reader;
    std::function<void()> m_ended;
    Ending m_ending = Ending::Running;
    QTimer m_limit;
    QObject m_context;
};
