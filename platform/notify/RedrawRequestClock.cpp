#include "platform/notify/RedrawRequestClock.h"

namespace {

quint64 requestsSoFar = 0;

} // namespace

quint64 RedrawRequestClock::now()
{
    return requestsSoFar;
}

quint64 RedrawRequestClock::stamp()
{
    return ++requestsSoFar;
}
