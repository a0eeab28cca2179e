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
    const QStringList defaultNames = *intervalNamesOfList(defaults);
    const QVariant value = settings.objectForKey(key);
    const std::optional<QStringList> names = intervalNamesOfList(value);
    if (!names) {
        // Settings nobody set up (no registered defaults, nothing stored) hold
        // no names at all: that is no damage worth a word in the log.
        if (value.isValid())
            qCWarning(modelLog, "preferredCalendarSettings: \"%s\" is no list of names; the default names are used",
                      qPrintable(key));
        return defaultNames;
    }
    QStringList filled = names->mid(0, defaultNames.size());
    filled.append(defaultNames.mid(filled.size()));
    return filled;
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
    const std::optional<QStringList> names = intervalNamesOfList(list);
    return names && names->size() == count ? *names : QStringList();
}

std::optional<QStringList> intervalNamesOfList(const QVariant &list)
{
    if (list.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    QStringList names;
    for (const QVariant &entry : list.toList()) {
        const QVariant name = entry.toMap().value(IntervalNameKey);
        if (entry.typeId() != QMetaType::QVariantMap || name.typeId() != QMetaType::QString)
            return std::nullopt;
        names.append(name.toString());
    }
    return names;
}
