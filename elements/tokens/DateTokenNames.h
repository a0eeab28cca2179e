#pragma once

#include <QString>

// The names of date-token parts and forms in debugging text; "unknown n" for
// the numbers that have none.
class DateTokenNames
{
public:
    static QString typeName(int type);
    static QString subtypeName(int type, int subtype);
};
