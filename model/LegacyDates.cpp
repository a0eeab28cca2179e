#include "model/LegacyDates.h"

#include "platform/archive/Archive.h"

#include <QDateTime>
#include <QTimeZone>

#include <cmath>

namespace {

CalendarDate dateFromReferenceSeconds(double seconds)
{
    // Beyond the years a calendar date holds either way.
    if (!std::isfinite(seconds) || std::abs(seconds) > 4.0e11)
        return {};
    static const QDateTime referenceDate(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    return CalendarDate::dateWithDate(referenceDate.addMSecs(qint64(std::llround(seconds * 1000.0))));
}

} // namespace

CalendarDate legacyDate(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return CalendarDate::dateWithDate(value.toDateTime());
    case QMetaType::QString: {
        const QDateTime instant = QDateTime::fromString(value.toString(), Qt::ISODate);
        return instant.isValid() ? CalendarDate::dateWithDate(instant) : CalendarDate();
    }
    case QMetaType::Double:
    case QMetaType::LongLong:
    case QMetaType::Int:
        return dateFromReferenceSeconds(value.toDouble());
    default:
        return value.metaType() == QMetaType::fromType<CalendarDate>() ? value.value<CalendarDate>() : CalendarDate();
    }
}

CalendarDate legacyArchivedDate(const QByteArray &data)
{
    if (data.isEmpty())
        return {};
    const auto value = Archive::decode(data);
    return value ? legacyDate(*value) : CalendarDate();
}
