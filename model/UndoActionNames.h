#pragma once

#include <QString>

// The user-visible name of an undo step, by its key in the "UndoActionStrings"
// table. Until the string tables are in, the key itself stands for its text,
// as a table answers for a missing key.
inline QString localizedUndoActionName(const char *key)
{
    return QString::fromLatin1(key);
}
