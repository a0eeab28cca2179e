#pragma once

#include <QDir>
#include <QImage>
#include <QString>

// Keeps a rendered picture where a person can look at it: "renders/<name>.png"
// in the test's working directory (its build folder under CTest).
inline void keepRendering(const QImage &picture, const QString &name)
{
    QDir here;
    here.mkpath(QStringLiteral("renders"));
    picture.save(here.filePath(QStringLiteral("renders/%1.png").arg(name)));
}
