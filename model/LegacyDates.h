#pragma once

#include "platform/values/CalendarDate.h"

#include <QByteArray>
#include <QVariant>

// Documents from before dates were stored as strings keep a date as a stored
// date value, an instant (a QDateTime, or its ISO 8601 text, as a converter
// left it), or a number of seconds since 1 January 2001, 00:00 UTC (the
// instant form of the oldest files). Instants are taken on the computer's
// wall clock. Null when the value holds none of these.
CalendarDate legacyDate(const QVariant &value);

// The same for such a value kept as archived data.
CalendarDate legacyArchivedDate(const QByteArray &data);
