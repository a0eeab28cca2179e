#include "platform/values/Clock.h"

#include <QDateTime>

namespace {

Clock::Source &installedSource()
{
    static Clock::Source source;
    return source;
}

} // namespace

CalendarDate Clock::now()
{
    const Source &source = installedSource();
    return source ? source() : CalendarDate::dateWithDate(QDateTime::currentDateTime());
}

CalendarDate Clock::today()
{
    return now().beginningOfDay();
}

Clock::Source Clock::setSource(Source source)
{
    return std::exchange(installedSource(), std::move(source));
}

ScopedClock::ScopedClock(const CalendarDate &moment)
    : m_previous(Clock::setSource([moment] { return moment; }))
{
}

ScopedClock::~ScopedClock()
{
    Clock::setSource(std::move(m_previous));
}
