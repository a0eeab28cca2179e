#pragma once

#include <QDir>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

// Settings, data and home folders of a benchmark's own, in a temporary
// folder, and the environment that gives them to the program runs it
// starts: the runs never see the user's files.
class ProgramFolders
{
public:
    ProgramFolders()
    {
        for (const char *folder : {"config", "data", "home"})
            QDir(m_root.path()).mkpath(QLatin1String(folder));
        m_environment.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
        m_environment.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("data")));
        m_environment.insert(QStringLiteral("HOME"), path(QStringLiteral("home")));
    }

    QString path(const QString &name) const { return m_root.filePath(name); }
    const QProcessEnvironment &environment() const { return m_environment; }
    // For a run that shows nothing: no display named, so the program finds
    // none, as on a machine without one.
    QProcessEnvironment headlessEnvironment() const
    {
        QProcessEnvironment headless = m_environment;
        for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            headless.remove(QLatin1String(name));
        return headless;
    }

private:
    QTemporaryDir m_root;
    QProcessEnvironment m_environment = QProcessEnvironment::systemEnvironment();
};
