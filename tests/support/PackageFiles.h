#pragma once

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>

#include <map>

// Every file of a folder with its bytes, by path inside it: what "nothing
// written" and "nothing lost" compare.
inline std::map<QString, QByteArray> filesIn(const QString &path)
{
    std::map<QString, QByteArray> files;
    QDirIterator it(path, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            files[QDir(path).relativeFilePath(file.fileName())] = file.readAll();
    }
    return files;
}
