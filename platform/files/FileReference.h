#pragma once

#include "platform/files/FileStamp.h"

#include <QString>

#include <memory>
#include <optional>
#include <variant>

class FolderHandle;
class QFile;

// Where a file read once can be opened again later: by its name in a
// folder held open (a document package's pictures), or by a path of the
// user's own. A folder let go of (its document closed, its package saved
// elsewhere) is not kept open for the reference: it then leads nowhere.
class FileReference
{
public:
    FileReference() = default;
    static FileReference inFolder(const std::shared_ptr<const FolderHandle> &folder, QString name);
    static FileReference atPath(QString path);

    bool isNull() const { return m_name.isEmpty(); }
    // The regular file within `largest` bytes (BoundedFile's rules; a link
    // in a folder is refused, a path's is the user's and followed).
    std::variant<std::unique_ptr<QFile>, QString> open(qint64 largest) const;
    // Its stamp now; nothing when it is no regular file, or gone.
    std::optional<FileStamp> stamp() const;

private:
    std::weak_ptr<const FolderHandle> m_folder;
    bool m_inFolder = false;
    // The name in the folder, or the path.
    QString m_name;
};
