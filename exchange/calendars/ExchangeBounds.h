#pragma once

#include <QElapsedTimer>
#include <QString>

// What one exchange with a server may take as a whole, however many requests
// make it up: the bytes of its answers together, counted unpacked as they
// arrive, and one time limit from its start to its last byte, which no
// request starts afresh. The time the program itself spends on what arrived
// (reading a calendar as its answer comes) is not the server's, and is
// given back.
class ExchangeBounds
{
public:
    // The clock starts now.
    ExchangeBounds(qint64 mostBytes, int milliseconds);
    // One exchange's: handed on, never shared by copy.
    ExchangeBounds(const ExchangeBounds &) = delete;
    ExchangeBounds &operator=(const ExchangeBounds &) = delete;
    ExchangeBounds(ExchangeBounds &&) = default;
    ExchangeBounds &operator=(ExchangeBounds &&) = default;

    // A request of the exchange goes out.
    void beginRequest() { ++m_requests; }
    qint64 bytesLeft() const { return m_mostBytes - m_bytes; }
    // Counts what arrived; false once the answers are larger than allowed.
    bool take(qint64 bytes);
    // An answer says how large it is; false when that is more than is left.
    bool announce(qint64 bytes);
    // The answers came, or were to come, to more than allowed.
    bool outgrown() const { return m_outgrown; }
    // What is left of the time limit, 0 once it is up.
    int millisecondsLeft() const;
    // Time spent on what arrived, which the server is not held to.
    void giveBack(qint64 milliseconds) { m_givenBack += milliseconds; }

    // Why the exchange ended, as the user is told, with the bounds as
    // stated: for one answer, or for the answers of several requests.
    QString tooLargeText() const;
    QString timedOutText() const;

private:
    qint64 m_mostBytes;
    qint64 m_bytes = 0;
    bool m_outgrown = false;
    int m_milliseconds;
    qint64 m_givenBack = 0;
    int m_requests = 0;
    QElapsedTimer m_clock;
};
