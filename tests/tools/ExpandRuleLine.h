#pragma once

#include <QString>

// One line of the expand-rule tool:
//   CALSTART <tab> CALEND <tab> EVENTSTART <tab> RRULE-LINE [<tab> EXDATE-LINE]
// with the days as YYYYMMDD, answered by the expanded days as YYYYMMDD joined
// by spaces, an empty string for no days, "nil" when the expansion gives no
// list, or "error: " and the reason when the line cannot be read.
QString expandRuleLine(const QString &line);
