#include "platform/values/Clock.h"

#include <QDateTime>

#include <optional>

namespace {

Clock::Source &installedClockSource()
{
    static Clock::Source source;
    return source;
}

struct HeldClockReading
{
    int holders = 0;
    std::optional<CalendarDate> reading;
};

HeldClockReading &heldClockReading()
{
    thread_local HeldClockReading held;
    return held;
}

CalendarDate readClockSource()
{
    const Clock::Source &source = installedClockSource();
    return source ? source() : CalendarDate::dateWithDate(QDateTime::currentDateTime());
}

} // namespace

CalendarDate Clock::now()
{
    HeldClockReading &held = heldClockReading();
    if (held.holders == 0)
        return readClockSource();
    if (!held.reading)
        held.reading = readClockSource();
    return *held.reading;
}

CalendarDate Clock::today()
{
    return now().beginningOfDay();
}

Clock::Source Clock::setSource(Source source)
{
    return std::exchange(installedClockSource(), std::move(source));
}

Clock::OneReading::OneReading()
{
    ++heldClockReading().holders;
}

Clock::OneReading::~OneReading()
{
    HeldClockReading &held = heldClockReading();
    if (--held.holders == 0)
        held.reading.reset();
}

ScopedClock::ScopedClock(const CalendarDate &moment)
    : m_previous(Clock::setSource([moment] { return moment; }))
{
}

ScopedClock::~ScopedClock()
{
    Clock::setSource(std::move(m_previous));
}
