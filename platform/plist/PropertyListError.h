#pragma once

#include <QString>

// Why a property list could not be read or written. `line` is the 1-based line
// of the input where reading stopped, 0 when the failure has no place in the
// text (an unreadable file, a value that has no property-list form).
struct PropertyListError
{
    int line = 0;
    QString message;

    QString toString() const
    {
        return line > 0 ? QStringLiteral("line %1: %2").arg(line).arg(message) : message;
    }
};
