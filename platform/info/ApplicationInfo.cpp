/*
 * Answers information entries from a table built once, on the first call, out of macros fixed at
 * build time.
 */
#include "platform/info/ApplicationInfo.h"

#include <QHash>

QString ApplicationInfo::infoValue(const QString &key)
{
    static const QHash<QString, QString> entries{
        {CFBundleShortVersionString, QStringLiteral(ORVANE_VERSION)},
        {OVVersionString, QStringLiteral(ORVANE_VERSION)},
        {CFBundleVersion, QStringLiteral(ORVANE_BUILD_NUMBER)},
        {OVDocumentMinimumEditorVersionString, QStringLiteral(ORVANE_DOCUMENT_MINIMUM_EDITOR_VERSION)},
    };
    // value() gives a null string for an unknown key and inserts nothing.
    return entries.value(key);
}
