#pragma once

#include <QString>

struct FilePanelRequest;

// Where a file panel starts, and the folders it remembers. A panel starts in
// the folder its request names; else in the folder last chosen in a panel
// for the same kind of file (the file types it allows), kept in the user
// settings; else in the folder of the document its window shows; else in the
// user's documents folder: never in the folder the program happened to be
// started in.
class FilePanelFolders
{
public:
    // The user setting: a dictionary of folders by kind of file.
    static inline const QString LastFoldersKey = QStringLiteral("FilePanelLastFolders");

    static QString startFolder(const FilePanelRequest &request);
    // The folder of a path chosen in the panel, for the next panel of its kind.
    static void remember(const FilePanelRequest &request, const QString &chosenPath);
};
