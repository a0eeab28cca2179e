/*
 * Turns instants into local dates by adding the zone's offset and splitting the sum into day and
 * seconds as if it were UTC. dateOf() gets the offset from stretchAt(), which looks in a sorted
 * cache and asks the zone on a miss. The cache changes inside const methods and has no lock, so
 * two threads must not share one object.
 */
#include "exchange/calendars/ComputerWallClock.h"

#include <QDateTime>

#include <algorithm>
#include <limits>

namespace {

constexpr qint64 SecondsOfADay = 24 * 60 * 60;

// The day is rounded down, also before the epoch: -1 gives day -1 and second 86399, -86400 gives
// day -1 and second 0. Plain division would put -1 on day 0 with negative seconds.
CalendarDate dateAsIfUtc(qint64 seconds)
{
    const qint64 day = seconds >= 0 ? seconds / SecondsOfADay : -((-seconds + SecondsOfADay - 1) / SecondsOfADay);
    if (day < std::numeric_limits<int>::min() || day > std::numeric_limits<int>::max())
        return {};
    return CalendarDate::fromDayNumber(int(day), int(seconds - day * SecondsOfADay));
}

} // namespace

ComputerWallClock::ComputerWallClock()
    : ComputerWallClock(QTimeZone::systemTimeZone())
{
}

ComputerWallClock::ComputerWallClock(const QTimeZone &zone)
    : m_zone(zone)
{
}

CalendarDate ComputerWallClock::dateOf(qint64 secondsSinceEpoch) const
{
    if (!m_zone.isValid())
        return CalendarDate::dateWithDate(QDateTime::fromSecsSinceEpoch(secondsSinceEpoch, QTimeZone::utc()));
    return dateAsIfUtc(secondsSinceEpoch + stretchAt(secondsSinceEpoch).offset);
}

std::optional<ZoneOffsets> ComputerWallClock::offsets(qint64 from, qint64 until) const
{
    if (!m_zone.isValid())
        return std::nullopt;
    return ZoneOffsets::of(m_zone, from, until);
}

const ComputerWallClock::Stretch &ComputerWallClock::stretchAt(qint64 instant) const
{
    // Times of one file mostly come in runs of one season.
    if (m_last < qsizetype(m_stretches.size()) && m_stretches[m_last].from <= instant &&
        instant < m_stretches[m_last].until)
        return m_stretches[m_last];
    const auto after = std::upper_bound(m_stretches.cbegin(), m_stretches.cend(), instant,
                                        [](qint64 at, const Stretch &stretch) { return at < stretch.from; });
    if (after != m_stretches.cbegin() && instant < std::prev(after)->until) {
        m_last = std::prev(after) - m_stretches.cbegin();
        return m_stretches[m_last];
    }
    const QDateTime at = QDateTime::fromSecsSinceEpoch(instant, QTimeZone::utc());
    Stretch stretch{std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(), m_zone.offsetFromUtc(at)};
    if (m_zone.hasTransitions()) {
        // previousTransition() looks strictly before the time given, so the added second lets a
        // change at this very instant count as the start of its stretch.
        if (const QTimeZone::OffsetData before = m_zone.previousTransition(at.addSecs(1)); before.atUtc.isValid())
            stretch.from = before.atUtc.toSecsSinceEpoch();
        if (const QTimeZone::OffsetData next = m_zone.nextTransition(at); next.atUtc.isValid())
            stretch.until = next.atUtc.toSecsSinceEpoch();
    }
    // Not one of the zone's own stretches, where its changes could not be
    // told: kept for this instant alone.
    if (stretch.from > instant || stretch.until <= instant) {
        stretch.from = instant;
        stretch.until = instant + 1;
    }
    // Inserting by its start keeps the list sorted for the search above. It may move the elements,
    // so a reference returned earlier does not outlive this.
    const auto place = std::upper_bound(m_stretches.begin(), m_stretches.end(), stretch.from,
                                        [](qint64 at, const Stretch &kept) { return at < kept.from; });
    const auto inserted = m_stretches.insert(place, stretch);
    m_last = inserted - m_stretches.begin();
    return *inserted;
}
