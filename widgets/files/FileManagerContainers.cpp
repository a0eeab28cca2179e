/*
 * Empties, deletes, walks and lists folders, and finds a name unused in two of them. Each entry
 * point checks that its folder really is one by lstat, so a link to a folder is turned away.
 * Deleting and walking are recursive helpers that test each entry without following links:
 * deletion removes contents before their folder, while the walk reports a folder before its
 * contents. Deleting a container is emptying it and then removing what is left.
 */
#include "widgets/files/FileManagerContainers.h"

#include "widgets/files/FileManagerRefs.h"

#include <QDir>

#include <filesystem>

namespace fs = std::filesystem;

namespace {
FSResult requireFolder(const QString &container)
{
    struct stat info {};
    if (const FSResult result = lstatRef(container, info); result != FSResult::NoError)
        return result;
    return S_ISDIR(info.st_mode) ? FSResult::NoError : FSResult::NotADirectory;
}

fs::path nativePath(const QString &ref)
{
    return fs::path(nativeRefPath(ref).toStdString());
}

// Adds read, write and search for the owner and keeps the other bits, so 0550 becomes 0750.
FSResult makeOwnerWritable(const fs::path &folder)
{
    std::error_code error;
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add | fs::perm_options::nofollow, error);
    return fsResultFromError(error);
}

FSResult deleteContents(const fs::path &folder)
{
    // Must precede the loop: listing a folder needs read permission, and removing its entries
    // needs write and search permission on the folder itself.
    if (const FSResult result = makeOwnerWritable(folder); result != FSResult::NoError)
        return result;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        // Describes the entry itself, so a link to a folder is removed as a link and the folder it
        // points to keeps its contents.
        const fs::file_status status = entry->symlink_status(error);
        if (error)
            break;
        if (fs::is_directory(status)) {
            if (const FSResult result = deleteContents(entry->path()); result != FSResult::NoError)
                return result;
        }
        if (!fs::remove(entry->path(), error))
            break;
    }
    return fsResultFromError(error);
}

FSResult iterate(const fs::path &folder, int level, int maxLevels, const FSIterateFilter &filter, bool &stopped)
{
    std::error_code error;
    // The entries are gathered before any filter call, which gives a sorted order and keeps the
    // directory iterator from running while the filter changes the folder.
    std::vector<fs::directory_entry> entries;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
        entries.push_back(*entry);
    if (error)
        return fsResultFromError(error);
    std::sort(entries.begin(), entries.end());
    for (const fs::directory_entry &entry : entries) {
        const QString path = QFile::decodeName(QByteArray::fromStdString(entry.path().native()));
        if (filter(QFileInfo(path), level)) {
            // An early stop is no failure, so it travels beside the result: each outer level sees
            // the flag and returns as well.
            stopped = true;
            return FSResult::NoError;
        }
        // is_directory() follows links, hence the separate link test. With maxLevels 2, folders at
        // level 1 are entered, while those at level 2 are reported but not entered.
        const bool descend = (maxLevels == 0 || level < maxLevels) && entry.is_directory(error)
            && !entry.is_symlink(error);
        if (descend) {
            if (const FSResult result = iterate(entry.path(), level + 1, maxLevels, filter, stopped);
                result != FSResult::NoError || stopped)
                return result;
        }
    }
    return FSResult::NoError;
}

// Eight digits hold every 32-bit number, so different seeds give different names of equal length:
// 255 becomes "000000FF".
QString hexName(quint32 number)
{
    return QStringLiteral("%1").arg(number, 8, 16, QLatin1Char('0')).toUpper();
}
} // namespace

FSResult FSDeleteContainerContents(const QString &container)
{
    if (const FSResult result = requireFolder(container); result != FSResult::NoError)
        return result;
    return deleteContents(nativePath(container));
}

FSResult FSDeleteContainer(const QString &container)
{
    // If emptying fails the folder itself is left in place, as it could not be removed while
    // anything remains in it.
    if (const FSResult result = FSDeleteContainerContents(container); result != FSResult::NoError)
        return result;
    std::error_code error;
    fs::remove(nativePath(container), error);
    return fsResultFromError(error);
}

FSResult FSIterateContainer(const QString &container, int maxLevels, const FSIterateFilter &iterateFilter)
{
    if (!iterateFilter || maxLevels < 0)
        return FSResult::ParameterError;
    if (const FSResult result = requireFolder(container); result != FSResult::NoError)
        return result;
    bool stopped = false;
    return iterate(nativePath(container), 1, maxLevels, iterateFilter, stopped);
}

FSResult FSGetDirectoryItems(const QString &container, QList<QString> *items, qsizetype *actualObjects,
                             bool *containerChanged)
{
    if (!items || !actualObjects)
        return FSResult::ParameterError;
    struct stat before {};
    if (const FSResult result = lstatRef(container, before); result != FSResult::NoError)
        return result;
    if (!S_ISDIR(before.st_mode))
        return FSResult::NotADirectory;
    const QDir folder(container);
    QList<QString> found;
    // Hidden brings in names beginning with a dot, and System brings in broken links, sockets and
    // FIFOs, which entryList() otherwise leaves out.
    const QDir::Filters everything = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    for (const QString &name : folder.entryList(everything, QDir::Name))
        found.append(folder.filePath(name));
    struct stat after {};
    if (const FSResult result = lstatRef(container, after); result != FSResult::NoError)
        return result;
    *items = found;
    *actualObjects = found.size();
    // A folder's modification date moves when entries are added, removed or renamed, not when a
    // file inside is merely written to.
    if (containerChanged)
        *containerChanged = before.st_mtim.tv_sec != after.st_mtim.tv_sec
            || before.st_mtim.tv_nsec != after.st_mtim.tv_nsec;
    return FSResult::NoError;
}

FSResult GenerateUniqueHFSUniStr(quint32 *startSeed, const QString &dir1, const QString &dir2, QString *uniqueName)
{
    if (!startSeed || !uniqueName)
        return FSResult::ParameterError;
    for (const QString &dir : {dir1, dir2}) {
        if (const FSResult result = requireFolder(dir); result != FSResult::NoError)
            return result;
    }
    struct stat info {};
    quint32 seed = *startSeed;
    // With *startSeed at 10 and "0000000A" taken, the result is "0000000B" and *startSeed becomes
    // 11. The unsigned seed wraps from the highest value to 0, so the search ends only on
    // returning to its start, with both out arguments unchanged.
    do {
        const QString name = hexName(seed);
        const bool taken = lstatRef(QDir(dir1).filePath(name), info) == FSResult::NoError
            || lstatRef(QDir(dir2).filePath(name), info) == FSResult::NoError;
        if (!taken) {
            *startSeed = seed;
            *uniqueName = name;
            return FSResult::NoError;
        }
    } while (++seed != *startSeed);
    return FSResult::DuplicateName;
}
