#include "app/update/UpdateSchedule.h"

#include "app/update/UpdateConstants.h"
#include "model/ModelConstants.h"
#include "platform/settings/UserSettings.h"

namespace {

constexpr int AutomaticMode = 1;
constexpr int Weekly = 2;
constexpr int Monthly = 3;

struct Elapsed
{
    int months = 0;
    qint64 days = 0;
};

// Whole months (years folded in), then the whole days left over.
Elapsed elapsedSince(const QDateTime &last, const QDateTime &now)
{
    Elapsed elapsed;
    elapsed.months = (now.date().year() - last.date().year()) * 12 + now.date().month() - last.date().month();
    if (elapsed.months > 0 && last.addMonths(elapsed.months) > now)
        --elapsed.months;
    elapsed.days = last.addMonths(elapsed.months).secsTo(now) / (24 * 60 * 60);
    return elapsed;
}

} // namespace

bool UpdateSchedule::isDue(const UserSettings &settings, const QDateTime &now)
{
    if (settings.integerForKey(CheckForUpdateMode) != AutomaticMode)
        return false;
    const QDateTime last = QDateTime::fromString(settings.stringForKey(UpdateLastCheckedDate), Qt::ISODate);
    if (!last.isValid())
        return true;
    const Elapsed elapsed = elapsedSince(last, now);
    switch (settings.integerForKey(CheckForUpdateTime)) {
    case Weekly:
        return elapsed.months > 0 || elapsed.days > 6;
    case Monthly:
        return elapsed.months > 0;
    default:
        return false;
    }
}

QString UpdateSchedule::recordedDate(const QDateTime &when)
{
    return when.toOffsetFromUtc(when.offsetFromUtc()).toString(Qt::ISODate);
}
