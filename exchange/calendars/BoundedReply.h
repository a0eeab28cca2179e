#pragma once

#include <QByteArray>
#include <QObject>
#include <QTimer>

#include <functional>

class DavStop;
class QNetworkReply;

// One request to a server and its answer, held to the bounds every exchange
// with a server has: the answer is counted as its bytes arrive (not as
// progress is reported) and the exchange aborted once it is larger than
// allowed, or announces so; one time limit runs from the request to the
// last byte, which a server sending a byte now and then does not stretch;
// and a stop (the user's Cancel) aborts it at once. Qt keeps no more than a
// small buffer of the answer meanwhile.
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
    };
    enum class Body {
        Kept,
        // Counted and dropped: an answer only its status matters of.
        Dropped,
    };
    struct Limits
    {
        qint64 largest = 0;
        int milliseconds = 0;
    };

    // Takes `reply` (deleted later with this). `ended` is told once, when
    // the exchange ends, whichever way.
    BoundedReply(QNetworkReply *reply, Limits limits, Body body, const DavStop *stop = nullptr,
                 std::function<void()> ended = {});
    ~BoundedReply();
    BoundedReply(const BoundedReply &) = delete;
    BoundedReply &operator=(const BoundedReply &) = delete;

    // Turns the event loop until the exchange ends.
    Ending wait();
    void stop() { end(Ending::Stopped); }

    Ending ending() const { return m_ending; }
    QNetworkReply *reply() const { return m_reply; }
    const QByteArray &body() const { return m_body; }
    // Why an exchange that did not end by its answer ended, to follow "the
    // server's answer: " or stand alone; empty for an answered one.
    QString endingText() const;

private:
    void limitReading();
    void readArrived();
    void end(Ending ending);

    QNetworkReply *m_reply;
    Limits m_limits;
    Body m_keep;
    std::function<void()> m_ended;
    QByteArray m_body;
    qint64 m_received = 0;
    Ending m_ending = Ending::Running;
    QTimer m_limit;
    QObject m_context;
};
