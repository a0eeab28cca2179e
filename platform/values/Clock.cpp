/*
 * Answers the current moment from a replaceable source, with the wall clock standing in while that
 * source is empty. today() goes through now(), so both follow an installed source and a held
 * reading alike.
 */
#include "platform/values/Clock.h"

#include <QDateTime>

#include <optional>

namespace {

Clock::Source &installedClockSource()
{
    static Clock::Source source;
    return source;
}

CalendarDate readClockSource()
{
    const Clock::Source &source = installedClockSource();
    return source ? source() : CalendarDate::dateWithDate(QDateTime::currentDateTime());
}

} // namespace

CalendarDate Clock::now()
{
    Reading *held = ThreadHeldReadings<Reading>::kept();
    if (!held)
        return readClockSource();
    // Read on the first call under a holder, so a source installed later goes unseen while this
    // reading is kept.
    if (!held->moment)
        held->moment = readClockSource();
    return *held->moment;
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
