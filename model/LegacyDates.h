#pragma once

#include "platform/values/CalendarDate.h"

#include <QByteArray>

// Documents from before dates were stored as strings keep a date as archived
// data: an archived calendar date, or a number of seconds since 1 January
// 2001, 00:00 UTC (the instant form of the oldest files), taken on the
// computer's wall clock. Null when the data holds neither.
CalendarDate legacyArchivedDate(const QByteArray &data);
