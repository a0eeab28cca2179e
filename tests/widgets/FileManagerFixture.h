/*
 * Gives each file-manager test its own temporary folder, with helpers that take paths relative to
 * it and return full ones.
 */
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "widgets/files/FileManagerResult.h"

#include <gtest/gtest.h>

#include <ostream>

// GoogleTest finds this by argument type and prints the code as a number.
inline void PrintTo(FSResult result, std::ostream *out)
{
    *out << int(result);
}

// A fresh folder to try the file-system functions in.
class FileManagerFixture : public testing::Test
{
protected:
    QString path(const QString &relative) const { return m_dir.filePath(relative); }
    QString write(const QString &relative, const QByteArray &content = "content") const
    {
        // Missing parent folders are made first; a bare name has the parent ".", which exists.
        QDir(m_dir.path()).mkpath(QFileInfo(relative).path());
        QFile file(path(relative));
        // EXPECT is used because ASSERT cannot return from a function with a result.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << relative.toStdString();
        file.write(content);
        return file.fileName();
    }
    QString makeFolder(const QString &relative) const
    {
        EXPECT_TRUE(QDir(m_dir.path()).mkpath(relative));
        return path(relative);
    }
    QString link(const QString &target, const QString &relative) const
    {
        EXPECT_TRUE(QFile::link(target, path(relative)));
        return path(relative);
    }
    static QByteArray read(const QString &file)
    {
        QFile in(file);
        // The marker keeps an unreadable file distinct from an empty one.
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir m_dir;
};
