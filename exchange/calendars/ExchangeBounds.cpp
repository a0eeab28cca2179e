/*
 * Keeps the running byte count and clock of one exchange, and words the reason when either runs
 * out.
 */
#include "exchange/calendars/ExchangeBounds.h"

#include <algorithm>

ExchangeBounds::ExchangeBounds(qint64 mostBytes, int milliseconds)
    : m_mostBytes(mostBytes)
    , m_milliseconds(milliseconds)
{
    m_clock.start();
}

bool ExchangeBounds::take(qint64 bytes)
{
    m_bytes += bytes;
    // Once set, the flag stays: after a refused announcement, even a small piece that would fit is
    // refused.
    m_outgrown = m_outgrown || m_bytes > m_mostBytes;
    return !m_outgrown;
}

bool ExchangeBounds::announce(qint64 bytes)
{
    // Announced bytes are only compared, not counted; take counts them as they arrive.
    m_outgrown = m_outgrown || bytes > bytesLeft();
    return !m_outgrown;
}

int ExchangeBounds::millisecondsLeft() const
{
    // With a limit of 30000 ms, 12000 elapsed and 5000 given back, 23000 are left.
    const qint64 spent = m_clock.elapsed() - m_givenBack;
    return int(std::clamp<qint64>(m_milliseconds - spent, 0, m_milliseconds));
}

QString ExchangeBounds::tooLargeText() const
{
    const double mebibytes = double(m_mostBytes) / (1024 * 1024);
    if (m_requests > 1)
        return QStringLiteral("the server's answers are larger than %1 MiB together").arg(mebibytes);
    return QStringLiteral("the answer is larger than %1 MiB").arg(mebibytes);
}

QString ExchangeBounds::timedOutText() const
{
    const double seconds = m_milliseconds / 1000.0;
    if (m_requests > 1)
        return QStringLiteral("the server's answers took longer than %1 s together").arg(seconds);
    return QStringLiteral("no answer within %1 s").arg(seconds);
}
