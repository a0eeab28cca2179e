#include "model/PreferredCalendarSettings.h"

#include "model/ModelConstants.h"
#include "model/ModelLog.h"
#include "model/OVDefaults.h"
#include "platform/settings/UserSettings.h"

#include <QVariantList>

namespace {

int wholeNumberInRange(const UserSettings &settings, const QString &key, int low, int high, int fallback)
{
    const QVariant value = settings.objectForKey(key);
    bool isNumber = false;
    const qint64 number = value.toLongLong(&isNumber);
    const bool numeric = value.typeId() != QMetaType::QString && value.typeId() != QMetaType::QByteArray;
    if (isNumber && numeric && number >= low && number <= high)
        return int(number);
    // Without even a registered default (settings nobody set up) the
    // calendar is as small as it can be.
    if (!value.isValid())
        return low;
    qCWarning(modelLog, "preferredCalendarSettings: \"%s\" is %s, not a whole number from %d to %d; it reads as %d",
              qPrintable(key), qPrintable(value.toString()), low, high, fallback);
    return fallback;
}

QStringList namesOrDefaults(const UserSettings &settings, const QString &key, const QVariantList &defaults)
{
    const qsizetype count = defaults.size();
    const QVariant value = settings.objectForKey(key);
    QStringList names = intervalNamesOfList(value, int(count));
    if (!names.isEmpty())
        return names;
    // Settings nobody set up (no registered defaults, nothing stored) hold
    // no names at all: that is no damage worth a word in the log.
    if (value.isValid())
        qCWarning(modelLog, "preferredCalendarSettings: \"%s\" is no list of %d names; the default names are used",
                  qPrintable(key), int(count));
    return intervalNamesOfList(defaults, int(count));
}

} // namespace

int preferredStartMonth(const UserSettings &settings)
{
    return wholeNumberInRange(settings, DefaultStartMonth, 1, 12, 1);
}

int preferredMonthCount(const UserSettings &settings)
{
    return wholeNumberInRange(settings, DefaultMonthCount, 1, MaximumMonthCount, 12);
}

QStringList preferredMonthNames(const UserSettings &settings)
{
    return namesOrDefaults(settings, OVMonthNames, InitDefaultMonthNames());
}

QStringList preferredWeekDayNames(const UserSettings &settings)
{
    return namesOrDefaults(settings, OVWeekDayNames, InitDefaultWeekDayNames());
}

QStringList intervalNamesOfList(const QVariant &list, int count)
{
    if (list.typeId() != QMetaType::QVariantList)
        return {};
    const QVariantList entries = list.toList();
    if (entries.size() != count)
        return {};
    QStringList names;
    for (const QVariant &entry : entries) {
        const QVariant name = entry.toMap().value(IntervalNameKey);
        if (entry.typeId() != QMetaType::QVariantMap || name.typeId() != QMetaType::QString)
            return {};
        names.append(name.toString());
    }
    return names;
}
