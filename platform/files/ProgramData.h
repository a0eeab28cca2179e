#pragma once

#include <QString>

// The program's own read-only data, "share/orvane" beside the folder of the
// program: /usr/bin/orvane finds /usr/share/orvane, and the program in a
// build tree (build/app/orvane) the data the build put in build/share/orvane.
class ProgramData
{
public:
    // The folder; null when it does not exist.
    static QString folder();
    // `relative` inside the folder when it exists there; null otherwise.
    static QString path(const QString &relative);
};
