#pragma once

#include <QDir>
#include <QImage>
#include <QString>

// Where tests leave pictures for a person to look at: "test-output" in the
// test's working folder (its build folder under ctest).
inline QString testOutputPath(const QString &fileName)
{
    QDir folder(QDir::current().filePath(QStringLiteral("test-output")));
    folder.mkpath(QStringLiteral("."));
    return folder.filePath(fileName);
}

inline void writeTestOutput(const QImage &image, const QString &fileName)
{
    image.save(testOutputPath(fileName));
}
