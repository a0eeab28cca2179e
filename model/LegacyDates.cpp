#include "model/LegacyDates.h"

#include "platform/archive/Archive.h"

#include <QDateTime>
#include <QTimeZone>

#include <cmath>

CalendarDate legacyArchivedDate(const QByteArray &data)
{
    if (data.isEmpty())
        return {};
    const auto value = Archive::decode(data);
    if (value && value->metaType() == QMetaType::fromType<CalendarDate>())
        return value->value<CalendarDate>();
    if (!value || (value->typeId() != QMetaType::Double && value->typeId() != QMetaType::LongLong
                   && value->typeId() != QMetaType::Int))
        return {};
    const double seconds = value->toDouble();
    // Beyond the years a calendar date holds either way.
    if (!std::isfinite(seconds) || std::abs(seconds) > 4.0e11)
        return {};
    static const QDateTime referenceDate(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    return CalendarDate::dateWithDate(referenceDate.addMSecs(qint64(std::llround(seconds * 1000.0))));
}
