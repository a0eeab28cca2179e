#pragma once

#include <QByteArray>
#include <QString>

#include <variant>

class QFile;

// A whole file that may be at most `largest` bytes, read no further than
// that whatever its size claimed; or why it could not be.
class BoundedFile
{
public:
    static std::variant<QByteArray, QString> read(const QString &path, qint64 largest);
    // The rest of an open file, at most `largest` + 1 bytes: more than
    // `largest` tells that it is larger.
    static QByteArray readAtMost(QFile &file, qint64 largest);
};
