#include "elements/tokens/DateTokenParams.h"

#include "elements/tokens/TokenConstants.h"

QVariant calendarParam(const Calendar *calendar)
{
    return QVariant::fromValue(calendar);
}

const Calendar *calendarFromParams(const QVariantMap &params)
{
    const QVariant value = params.value(DateTokenCalendarParam);
    return value.metaType() == QMetaType::fromType<const Calendar *>() ? value.value<const Calendar *>() : nullptr;
}
