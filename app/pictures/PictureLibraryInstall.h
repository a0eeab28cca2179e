#pragma once

#include <QFuture>
#include <QString>

// Puts the program's default pictures into the user's picture library on
// the first run, on a worker thread nothing waits for. It only adds: a file
// or folder of the same name the user already has stays as it is, a link is
// never followed (on either side), and the copy stops at MaxFiles files or
// MaxBytes bytes. It touches no document. Every file left out is logged.
class PictureLibraryInstall
{
public:
    static constexpr int MaxFiles = 500;
    static constexpr qint64 MaxBytes = 64 * 1024 * 1024;

    struct Report
    {
        int copied = 0;
        int skipped = 0;
    };

    // The folder of the pictures the program ships, installed beside it (or
    // made in its build tree); empty when there is none.
    static QString defaultSource();

    // Copies on a worker thread.
    static QFuture<Report> start(const QString &source, const QString &destination);
    // Copies on this thread.
    static Report copy(const QString &source, const QString &destination);
};
