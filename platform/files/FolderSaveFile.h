#pragma once

#include <QFile>
#include <QString>

class FolderHandle;

// A file of a held folder (FolderHandle) written whole or not at all, as
// QSaveFile writes one by its path: under a hidden name of its own in the
// same folder, then renamed over `name` once all of it reached the disk.
// Whatever stood under the name, a link among others, is replaced, never
// written through; an existing file's permissions are kept. Dropped
// uncommitted, the hidden file goes.
class FolderSaveFile
{
public:
    FolderSaveFile(const FolderHandle &folder, QString name);
    ~FolderSaveFile();
    FolderSaveFile(const FolderSaveFile &) = delete;
    FolderSaveFile &operator=(const FolderSaveFile &) = delete;

    // False with the system's reason.
    bool open(QString *reason);
    // What to write to (WholeWrite), once open.
    QFile &file() { return m_file; }
    // Puts the file in place when everything written reached the disk;
    // otherwise drops it, and `reason` tells why.
    bool commit(QString *reason);

private:
    void drop();

    const FolderHandle &m_folder;
    QString m_name;
    QByteArray m_hiddenName;
    QFile m_file;
};
