#pragma once

#include "platform/files/UserPictureLibrary.h"

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

// Points the user's pictures folder at a fresh temporary folder for the
// lifetime of this object (through the home and configuration folders it is
// found from), then puts the environment back: tests never write into the
// real picture library.
class TemporaryPictureLibrary
{
public:
    TemporaryPictureLibrary() : m_savedHome(qgetenv("HOME")), m_savedConfig(qgetenv("XDG_CONFIG_HOME"))
    {
        QDir(m_root.path()).mkpath(QStringLiteral("home/Pictures"));
        QDir(m_root.path()).mkpath(QStringLiteral("config"));
        qputenv("HOME", m_root.filePath(QStringLiteral("home")).toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", m_root.filePath(QStringLiteral("config")).toLocal8Bit());
    }
    ~TemporaryPictureLibrary()
    {
        restore("HOME", m_savedHome);
        restore("XDG_CONFIG_HOME", m_savedConfig);
    }
    TemporaryPictureLibrary(const TemporaryPictureLibrary &) = delete;
    TemporaryPictureLibrary &operator=(const TemporaryPictureLibrary &) = delete;

    // The library folder, made when missing.
    QString library() const { return userOrvanePicturesPath(CreateIfMissing::Yes); }
    QString pictures() const { return m_root.filePath(QStringLiteral("home/Pictures")); }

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
    QByteArray m_savedConfig;
};
