#pragma once

#include "model/Calendar.h"

#include <QMetaType>
#include <QVariant>
#include <QVariantMap>

Q_DECLARE_METATYPE(const Calendar *)

// The value of DateTokenCalendarParam: the calendar whose month and week-day
// names and range a date token shows. One type on both sides, so a calendar
// put in by one caller is always found by the token.
QVariant calendarParam(const Calendar *calendar);
// Null when the parameters name no calendar.
const Calendar *calendarFromParams(const QVariantMap &params);
