#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QString>

// Keeps a rendered picture where a person can look at it: "renders/<name>.png"
// beside the test binary, in its build folder, wherever the test is run from.
inline void keepRendering(const QImage &picture, const QString &name)
{
    QDir folder(QCoreApplication::applicationDirPath());
    folder.mkpath(QStringLiteral("renders"));
    picture.save(folder.filePath(QStringLiteral("renders/%1.png").arg(name)));
}
