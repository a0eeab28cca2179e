#pragma once

#include "exchange/legacy/readers/OV4Duration.h"
#include "platform/values/CalendarDate.h"

#include <optional>

class BigEndianCursor;

// The date fields of the old files, read from a cursor that they advance
// (also past a date that reads as none).

// 8 bytes: year (16 bits), month, day, hour, minute, second and a marker byte.
// None (null) when the marker is not 0, the year is 0 or a field is out of
// range (month 13, day 40, hour 25), or the bytes run out.
CalendarDate readActualDate(BigEndianCursor &cursor);

// 24 bytes: six signed 32-bit numbers, years to seconds. None when the years
// lie outside -3000 ... 3000 or the bytes run out.
std::optional<OV4Duration> readDurationDate(BigEndianCursor &cursor);

// Four bytes of a type code as text.
QString readFourCharType(BigEndianCursor &cursor);
