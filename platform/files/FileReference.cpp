/*
 * Holds a name with an optional weak hold on a folder, and opens or stamps the file through
 * whichever of the two routes it was made for.
 */
#include "platform/files/FileReference.h"

#include "platform/files/BoundedFile.h"
#include "platform/files/FolderHandle.h"

#include <QFile>

#include <sys/stat.h>

FileReference FileReference::inFolder(const std::shared_ptr<const FolderHandle> &folder, QString name)
{
    FileReference reference;
    reference.m_folder = folder;
    // Kept apart from the weak pointer, which looks the same expired as never set: without it, a
    // name whose folder is gone would be opened as a path.
    reference.m_inFolder = true;
    reference.m_name = std::move(name);
    return reference;
}

FileReference FileReference::atPath(QString path)
{
    FileReference reference;
    reference.m_name = std::move(path);
    return reference;
}

std::variant<std::unique_ptr<QFile>, QString> FileReference::open(qint64 largest) const
{
    if (!m_inFolder)
        return BoundedFile::open(m_name, largest);
    // The locked pointer keeps the folder's descriptor open until the call returns.
    if (const std::shared_ptr<const FolderHandle> folder = m_folder.lock())
        return folder->openFile(m_name, largest);
    return QStringLiteral("its folder is no longer open");
}

std::optional<FileStamp> FileReference::stamp() const
{
    if (m_inFolder) {
        const std::shared_ptr<const FolderHandle> folder = m_folder.lock();
        return folder ? folder->stampOf(m_name) : std::nullopt;
    }
    struct stat status {};
    // stat follows links, as open does for a path.
    if (m_name.isEmpty() || ::stat(QFile::encodeName(m_name).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return FileStamp::of(status);
}
