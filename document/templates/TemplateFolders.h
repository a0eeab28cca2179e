#pragma once

#include <QString>
#include <QStringList>

// Where templates live: the user's own folder, which saving writes to, and
// the shared folders of the data directories, only ever read. Each is
// searched recursively; a sub-folder is a category.
class TemplateFolders
{
public:
    // "Orvane/Templates" in the user's data folder (~/.local/share).
    static QString userFolder();
    // "orvane/Templates" in each of the other data folders (/usr/share, ...),
    // in the order the system gives them, then the program's own beside it.
    static QStringList sharedFolders();
};
