#pragma once

#include <QString>

// Keys of the program's information entries.
inline const QString CFBundleShortVersionString = QStringLiteral("CFBundleShortVersionString");
inline const QString CFBundleVersion = QStringLiteral("CFBundleVersion");
// The version layouts and templates carry as their maker's.
inline const QString OVVersionString = QStringLiteral("OVVersionString");
// The oldest program version that may open the documents this one writes.
inline const QString OVDocumentMinimumEditorVersionString = QStringLiteral("OVDocumentMinimumEditorVersionString");

// The program's own information entries, fixed when it is built: its short
// version, its build number and the oldest version that reads its documents.
class ApplicationInfo
{
public:
    // A null string for a key the program does not carry.
    static QString infoValue(const QString &key);
};
