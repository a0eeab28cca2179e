#pragma once

#include "platform/values/CalendarDate.h"

#include <QByteArray>

// Documents from before dates were stored as strings keep a date as an
// archived number: seconds since 1 January 2001, 00:00 UTC. Answers its
// calendar date on the computer's wall clock, or a null date when the data
// holds no such number.
CalendarDate legacyArchivedDate(const QByteArray &data);
