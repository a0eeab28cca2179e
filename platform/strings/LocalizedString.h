#pragma once

#include <QString>

// The text for `key` in the string table `table`, read once from the compiled-in
// resource ":/strings/<table>.strings"; the key itself when the table or the
// entry is missing. Safe to call from any thread.
QString localizedString(const QString &key, const QString &table);

// The program's own table of texts, and a text from it.
inline const QString OVStringsTable = QStringLiteral("OVStrings");
inline QString ovString(const QString &key)
{
    return localizedString(key, OVStringsTable);
}
