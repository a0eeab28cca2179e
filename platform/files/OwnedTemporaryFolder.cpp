#include "platform/files/OwnedTemporaryFolder.h"

#include <QDir>

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The folders that exist now, kept where a signal handler may read them:
// fixed room, each entry claimed, written and then published, so that a
// handler never sees a path half written. The entry of a folder removeAll()
// removed stays taken until its owner goes.
enum class EntryState : int { Free, Written, Listed, Removing, Removed };

struct ListedFolder
{
    std::atomic<EntryState> state{EntryState::Free};
    std::array<char, PATH_MAX> path{};
};

// A run has a few at a time: its own and its settings' folder. Made
// before the run starts, so that a signal handler finds it made.
constinit std::array<ListedFolder, 32> listedFolders;

// Deeper than any folder the program makes inside its own.
constexpr int DeepestLevel = 16;

// Removes `name` of the folder `parent` with everything in it, with system
// calls alone; answers whether it is gone. A link is removed, never
// followed.
bool removeEntry(int parent, const char *name, int level)
{
    if (::unlinkat(parent, name, 0) == 0 || errno == ENOENT)
        return true;
    if (errno != EISDIR || level > DeepestLevel)
        return false;
    const int folder = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0)
        return false;
    // Entries removed while a folder is listed may hide others from the
    // listing: it is listed again while that removes more.
    bool gone = false;
    for (bool removedAny = true; removedAny && !gone;) {
        removedAny = false;
        ::lseek(folder, 0, SEEK_SET);
        alignas(dirent64) char listing[2048];
        for (ssize_t bytes; (bytes = ::getdents64(folder, listing, sizeof listing)) > 0;) {
            for (ssize_t at = 0; at < bytes;) {
                const auto *entry = reinterpret_cast<const dirent64 *>(listing + at);
                at += entry->d_reclen;
                if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                    removedAny = removeEntry(folder, entry->d_name, level + 1) || removedAny;
            }
        }
        gone = ::unlinkat(parent, name, AT_REMOVEDIR) == 0;
    }
    ::close(folder);
    return gone;
}

} // namespace

OwnedTemporaryFolder::OwnedTemporaryFolder()
{
    list();
}

OwnedTemporaryFolder::OwnedTemporaryFolder(const QString &pattern)
    : m_folder(QDir::temp().filePath(pattern))
{
    list();
}

void OwnedTemporaryFolder::list()
{
    if (!m_folder.isValid())
        return;
    const QByteArray path = QFile::encodeName(m_folder.path());
    if (path.size() >= PATH_MAX)
        return;
    for (size_t entry = 0; entry < listedFolders.size(); ++entry) {
        ListedFolder &listed = listedFolders[entry];
        EntryState free = EntryState::Free;
        if (!listed.state.compare_exchange_strong(free, EntryState::Written))
            continue;
        std::memcpy(listed.path.data(), path.constData(), size_t(path.size()) + 1);
        listed.state.store(EntryState::Listed, std::memory_order_release);
        m_entry = int(entry);
        return;
    }
}

OwnedTemporaryFolder::~OwnedTemporaryFolder()
{
    // Off the list first: QTemporaryDir removes the folder.
    if (m_entry >= 0)
        listedFolders[size_t(m_entry)].state.store(EntryState::Free, std::memory_order_release);
}

void OwnedTemporaryFolder::removeAll()
{
    for (ListedFolder &folder : listedFolders) {
        EntryState listed = EntryState::Listed;
        if (!folder.state.compare_exchange_strong(listed, EntryState::Removing, std::memory_order_acquire))
            continue;
        removeEntry(AT_FDCWD, folder.path.data(), 0);
        EntryState removing = EntryState::Removing;
        folder.state.compare_exchange_strong(removing, EntryState::Removed, std::memory_order_release);
    }
}
