/*
 * Writes a file under a random hidden name, then renames it over the wanted one. open() makes the
 * hidden file, the caller writes through file(), and commit() flushes, syncs and renames. After
 * open(), a non-empty m_hiddenName means a file still waiting for commit(), which drop() would
 * remove.
 */
#include "platform/files/FolderSaveFile.h"

#include "platform/files/FolderHandle.h"
#include "platform/files/WholeWrite.h"

#include <QRandomGenerator>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString reasonOfError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Hidden, so that a listing of the folder passes over one a killed run left.
QByteArray hiddenWritingName()
{
    return ".orvane-write-" + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
}

} // namespace

// The folder is held by reference and used again by the destructor, so it must outlive this
// object.
FolderSaveFile::FolderSaveFile(const FolderHandle &folder, QString name)
    : m_folder(folder), m_name(std::move(name))
{
}

FolderSaveFile::~FolderSaveFile()
{
    drop();
}

bool FolderSaveFile::open(QString *reason)
{
    const int folder = m_folder.descriptor();
    struct stat status {};
    const bool keepsMode = ::fstatat(folder, QFile::encodeName(m_name).constData(), &status, AT_SYMLINK_NOFOLLOW) == 0
                           && S_ISREG(status.st_mode);
    // Until an existing file's permissions are given to it, nobody else reads it.
    const mode_t mode = keepsMode ? 0600 : 0666;
    int descriptor = -1;
    // O_EXCL refuses a name already taken; that failure alone, EEXIST, is worth another random
    // name.
    for (int attempt = 0; attempt < 16 && descriptor < 0; ++attempt) {
        m_hiddenName = hiddenWritingName();
        descriptor = ::openat(folder, m_hiddenName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (descriptor < 0 && errno != EEXIST)
            break;
    }
    if (descriptor < 0) {
        *reason = reasonOfError(errno);
        m_hiddenName.clear();
        return false;
    }
    // The file was made 0600 until here. The mask drops the file type, so 0100644 gives 0644.
    if (keepsMode)
        ::fchmod(descriptor, status.st_mode & 07777);
    m_file.setFileName(m_name);
    if (!m_file.open(descriptor, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        *reason = m_file.errorString();
        ::close(descriptor);
        drop();
        return false;
    }
    return true;
}

bool FolderSaveFile::commit(QString *reason)
{
    // Nothing to commit when open() failed or the file was already committed or dropped; `reason`
    // is then left untouched.
    if (m_hiddenName.isEmpty())
        return false;
    QString failure;
    if (!WholeWrite::flush(m_file))
        failure = m_file.errorString();
    else if (::fdatasync(m_file.handle()) != 0)
        failure = reasonOfError(errno);
    m_file.close();
    // Renamed only after the sync, else a crash could leave the name leading to incomplete data.
    if (failure.isEmpty()
        && ::renameat(m_folder.descriptor(), m_hiddenName.constData(), m_folder.descriptor(),
                      QFile::encodeName(m_name).constData())
               == 0) {
        // Cleared, so that the destructor's drop() has nothing left to unlink.
        m_hiddenName.clear();
        return true;
    }
    if (failure.isEmpty())
        failure = reasonOfError(errno);
    if (reason)
        *reason = failure;
    drop();
    return false;
}

void FolderSaveFile::drop()
{
    m_file.close();
    if (!m_hiddenName.isEmpty())
        ::unlinkat(m_folder.descriptor(), m_hiddenName.constData(), 0);
    m_hiddenName.clear();
}
