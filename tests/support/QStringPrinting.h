#pragma once

#include <QString>

#include <ostream>

// Lets failing expectations show texts as text rather than as code units.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
