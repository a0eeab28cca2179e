#include "platform/values/SharedDateTexts.h"

#include "platform/values/CalendarDate.h"

#include <QHash>

namespace {

struct Pool
{
    QHash<qint64, QString> texts;
    // Texts nobody else holds any more are let go when the pool reaches
    // this size, which then doubles what is left: pruning stays linear.
    qsizetype pruneAt = 4096;

    void prune()
    {
        texts.removeIf([](const QHash<qint64, QString>::iterator &text) { return text.value().isDetached(); });
        pruneAt = std::max<qsizetype>(4096, 2 * texts.size());
    }
};

} // namespace

QString SharedDateTexts::of(const CalendarDate &date)
{
    if (date.isNull())
        return date.descriptionNoTimeZone();
    // Per thread: QString's count of holders is shared safely, the pool is not.
    thread_local Pool pool;
    const qint64 minute = qint64(date.dayNumber()) * 1440 + date.secondOfDay() / 60;
    const auto found = pool.texts.constFind(minute);
    if (found != pool.texts.cend())
        return found.value();
    if (pool.texts.size() >= pool.pruneAt)
        pool.prune();
    return pool.texts.insert(minute, date.descriptionNoTimeZone()).value();
}
