#include "model/StoredDay.h"

#include "model/LegacyDates.h"
#include "model/ModelLog.h"
#include "model/OVManagedObject.h"

#include <QScopedValueRollback>

StoredDay::StoredDay(OVManagedObject &owner, const TypedAttributeKey<QString> &string,
                     const TypedAttributeKey<QByteArray> &legacyData, const AttributeKey &date)
    : m_owner(owner)
    , m_string(string)
    , m_legacyData(legacyData)
    , m_date(date)
{
}

CalendarDate StoredDay::date() const
{
    if (!m_cache)
        m_cache = CalendarDate::dateWithDateOnlyString(m_owner.value(m_string));
    return *m_cache;
}

std::optional<QVariant> StoredDay::valueForKey(const QString &key) const
{
    if (key != m_date.name())
        return std::nullopt;
    const CalendarDate day = date();
    return day.isNull() ? QVariant() : QVariant::fromValue(day);
}

bool StoredDay::isDamaged() const
{
    return date().isNull() && !m_owner.value(m_string).isEmpty();
}

void StoredDay::store(const CalendarDate &date)
{
    m_owner.setValue(m_string, date.isNull() ? QString() : date.descriptionDateOnly());
}

void StoredDay::stringChanged()
{
    if (m_inFixDateBoundaries504)
        return;
    m_owner.willChangeValueForKey(m_date.name());
    m_cache.reset();
    m_owner.didChangeValueForKey(m_date.name());
}

bool StoredDay::fixDateBoundaries504(const char *caller)
{
    if (m_inFixDateBoundaries504 || !m_owner.value(m_string).isEmpty())
        return false;
    {
        const QScopedValueRollback inFix(m_inFixDateBoundaries504, true);
        const QByteArray data = m_owner.value(m_legacyData);
        const CalendarDate legacy = legacyArchivedDate(data);
        if (legacy.isNull()) {
            if (!data.isEmpty())
                qCWarning(modelLog, "%s: the old stored date does not read; left as it is", caller);
            return true;
        }
        store(legacy.legacyStartDay());
    }
    stringChanged();
    return true;
}

bool StoredDay::validateDate(QVariant &value)
{
    CalendarDate::makeCalendarDate(&value);
    return !value.isValid() || value.metaType() == QMetaType::fromType<CalendarDate>();
}
