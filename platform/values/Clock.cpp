#include "platform/values/Clock.h"

#include <QDateTime>

namespace {

Clock::Source &installedClockSource()
{
    static Clock::Source source;
    return source;
}

} // namespace

CalendarDate Clock::now()
{
    const Source &source = installedClockSource();
    return source ? source() : CalendarDate::dateWithDate(QDateTime::currentDateTime());
}

CalendarDate Clock::today()
{
    return now().beginningOfDay();
}

Clock::Source Clock::setSource(Source source)
{
    return std::exchange(installedClockSource(), std::move(source));
}

ScopedClock::ScopedClock(const CalendarDate &moment)
    : m_previous(Clock::setSource([moment] { return moment; }))
{
}

ScopedClock::~ScopedClock()
{
    Clock::setSource(std::move(m_previous));
}
