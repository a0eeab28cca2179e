#pragma once

#include "platform/strings/LocalizedString.h"

#include <QString>

// The user-visible name of an undo step, by its key in the "UndoActionStrings"
// table (the key itself when the table lacks it).
inline QString localizedUndoActionName(const char *key)
{
    return localizedString(QString::fromLatin1(key), QStringLiteral("UndoActionStrings"));
}
