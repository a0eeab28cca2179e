#pragma once

#include "platform/files/UserPictureLibrary.h"
#include "support/ScopedEnvironmentVariable.h"

#include <QDir>
#include <QTemporaryDir>

// Points the user's pictures folder at a fresh temporary folder for the
// lifetime of this object (through the home and configuration folders it is
// found from), then puts the environment back: tests never write into the
// real picture library.
class TemporaryPictureLibrary
{
public:
    TemporaryPictureLibrary() = default;
    TemporaryPictureLibrary(const TemporaryPictureLibrary &) = delete;
    TemporaryPictureLibrary &operator=(const TemporaryPictureLibrary &) = delete;

    // The library folder, made when missing.
    QString library() const { return userOrvanePicturesPath(CreateIfMissing::Yes); }

private:
    static QByteArray madeFolder(const QTemporaryDir &root, const QString &name)
    {
        QDir(root.path()).mkpath(name);
        return root.filePath(name).toLocal8Bit();
    }

    QTemporaryDir m_root;
    ScopedEnvironmentVariable m_home{"HOME", madeFolder(m_root, QStringLiteral("home"))};
    ScopedEnvironmentVariable m_config{"XDG_CONFIG_HOME", madeFolder(m_root, QStringLiteral("config"))};
};
