#pragma once

#include <QString>

class QLocale;

// The locale's short forms of a time and of a date with a time, without
// their seconds: no event keeps seconds, and the C locale's short time
// ("HH:mm:ss") would show ":00" after every time.
QString shortTimeFormat(const QLocale &locale);
QString shortDateTimeFormat(const QLocale &locale);
