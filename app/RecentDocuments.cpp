/*
 * Keeps a list of document packages in the user settings under one key, reading it afresh for each
 * call rather than holding a copy. A path is first reduced to its package folder, and one that
 * yields none leaves the stored list untouched.
 */
#include "app/RecentDocuments.h"

#include "document/DocumentConstants.h"
#include "platform/settings/UserSettings.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString RecentDocumentsKey = QStringLiteral("RecentDocuments");

// The package the path names, or null when it names none.
QString packageOf(const QString &path)
{
    const QFileInfo file(path);
    if (file.fileName() == DocumentStoreFileName) {
        // The folder holding the store file stands for it; only that folder has to exist.
        const QFileInfo folder(file.absolutePath());
        return folder.isDir() ? folder.absoluteFilePath() : QString();
    }
    if (file.suffix() == OrvanePackageExtension && file.isDir())
        return QDir::cleanPath(file.absoluteFilePath());
    return {};
}

} // namespace

RecentDocuments::RecentDocuments(UserSettings &settings)
    : m_settings(settings)
{
}

QStringList RecentDocuments::paths() const
{
    QStringList paths;
    for (const QVariant &path : m_settings.arrayForKey(RecentDocumentsKey))
        if (path.typeId() == QMetaType::QString)
            paths.append(path.toString());
    return paths.mid(0, MaximumCount);
}

bool RecentDocuments::noteNewRecentDocumentPath(const QString &path)
{
    const QString package = packageOf(path);
    if (package.isEmpty())
        return false;
    QStringList recent = paths();
    // A package already listed moves to the front instead of appearing twice: noting C in A, B, C
    // gives C, A, B.
    recent.removeAll(package);
    recent.prepend(package);
    // With ten listed, a new one makes eleven, and the oldest is dropped here.
    m_settings.setObject(QVariantList(recent.cbegin(), recent.cbegin() + std::min<qsizetype>(recent.size(), MaximumCount)),
                         RecentDocumentsKey);
    return true;
}

void RecentDocuments::clear()
{
    m_settings.removeObjectForKey(RecentDocumentsKey);
}
