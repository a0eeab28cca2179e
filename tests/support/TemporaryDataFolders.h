#pragma once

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
    TemporaryDataFolders()
        : m_savedHome(qgetenv("XDG_DATA_HOME"))
        , m_savedDirs(qgetenv("XDG_DATA_DIRS"))
        , m_savedTestMode(QStandardPaths::isTestModeEnabled())
    {
        QStandardPaths::setTestModeEnabled(false);
        QDir(m_root.path()).mkpath(QStringLiteral("home"));
        QDir(m_root.path()).mkpath(QStringLiteral("shared"));
        qputenv("XDG_DATA_HOME", home().toLocal8Bit());
        qputenv("XDG_DATA_DIRS", shared().toLocal8Bit());
    }
    ~TemporaryDataFolders()
    {
        restore("XDG_DATA_HOME", m_savedHome);
        restore("XDG_DATA_DIRS", m_savedDirs);
        QStandardPaths::setTestModeEnabled(m_savedTestMode);
    }
    TemporaryDataFolders(const TemporaryDataFolders &) = delete;
    TemporaryDataFolders &operator=(const TemporaryDataFolders &) = delete;

    QString home() const { return m_root.filePath(QStringLiteral("home")); }
    QString shared() const { return m_root.filePath(QStringLiteral("shared")); }

private:
    static void restore(const char *name, const QByteArray &value)
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }

    QTemporaryDir m_root;
    QByteArray m_savedHome;
    QByteArray m_savedDirs;
    bool m_savedTestMode;
};
