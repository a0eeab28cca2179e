#pragma once

#include "support/ScopedEnvironmentVariable.h"

#include <QByteArray>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

// Points the user's data folder and the shared data folders at fresh
// temporary folders for the lifetime of this object, then puts the
// environment back: tests never see or touch the real ones. The standard
// paths' test mode would answer one shared folder under the home folder
// instead, so it is off meanwhile.
class TemporaryDataFolders
{
public:
    TemporaryDataFolders() : m_savedTestMode(QStandardPaths::isTestModeEnabled())
    {
        QStandardPaths::setTestModeEnabled(false);
    }
    ~TemporaryDataFolders() { QStandardPaths::setTestModeEnabled(m_savedTestMode); }
    TemporaryDataFolders(const TemporaryDataFolders &) = delete;
    TemporaryDataFolders &operator=(const TemporaryDataFolders &) = delete;

    QString home() const { return m_root.filePath(QStringLiteral("home")); }
    QString shared() const { return m_root.filePath(QStringLiteral("shared")); }

private:
    static QByteArray madeFolder(const QTemporaryDir &root, const QString &name)
    {
        QDir(root.path()).mkpath(name);
        return root.filePath(name).toLocal8Bit();
    }

    bool m_savedTestMode;
    QTemporaryDir m_root;
    ScopedEnvironmentVariable m_home{"XDG_DATA_HOME", madeFolder(m_root, QStringLiteral("home"))};
    ScopedEnvironmentVariable m_shared{"XDG_DATA_DIRS", madeFolder(m_root, QStringLiteral("shared"))};
};
