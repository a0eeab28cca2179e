/*
 * Moves, renames, copies and swaps objects without replacing an existing one by accident. Renames
 * go through one system call wrapper whose flags ask the kernel to refuse or exchange in a single
 * step; where the volume answers EINVAL, a slower path built from plain renames takes over. New
 * locations are built by childRef from a folder and a name, and the new path is handed out only
 * after success.
 */
#include "widgets/files/FileManagerMoves.h"

#include "widgets/files/FileManagerContainers.h"
#include "widgets/files/FileManagerRefs.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>

namespace {
// Hands back the raw errno, not an FSResult, because callers must recognise EINVAL to choose their
// fallback.
int renameWith(const QString &from, const QString &to, unsigned int flags)
{
    const int done = ::renameat2(AT_FDCWD, nativeRefPath(from).constData(), AT_FDCWD, nativeRefPath(to).constData(), flags);
    return done == 0 ? 0 : errno;
}

// Volumes that cannot rename in one checked step refuse the request itself
// (EINVAL); there the check comes first.
FSResult renameWithoutReplacing(const QString &from, const QString &to)
{
    int error = renameWith(from, to, RENAME_NOREPLACE);
    if (error == EINVAL) {
        struct stat info {};
        // A plain rename silently replaces an existing file, so the target is looked up before the
        // flags are dropped.
        if (lstatRef(to, info) == FSResult::NoError)
            return FSResult::DuplicateName;
        error = renameWith(from, to, 0);
    }
    return fsResultFromErrno(error);
}

// Only folders are refused; a link passes as a file, since it is examined as itself.
FSResult requireFile(const QString &ref)
{
    struct stat info {};
    if (const FSResult result = lstatRef(ref, info); result != FSResult::NoError)
        return result;
    return S_ISDIR(info.st_mode) ? FSResult::NotAFile : FSResult::NoError;
}

// Three renames through a name free in the first file's folder. A failure
// half way puts back what was moved.
FSResult exchangeThroughTemporaryName(const QString &first, const QString &second)
{
    const QString folder = QFileInfo(first).absolutePath();
    quint32 seed = 0;
    QString temporaryName;
    // The name search wants two folders, so the same one is given twice. Staying in the first
    // file's folder keeps the first step a rename within one directory.
    if (const FSResult result = GenerateUniqueHFSUniStr(&seed, folder, folder, &temporaryName);
        result != FSResult::NoError)
        return result;
    const QString temporary = QDir(folder).filePath(temporaryName);
    if (const FSResult result = renameWithoutReplacing(first, temporary); result != FSResult::NoError)
        return result;
    if (const FSResult result = renameWithoutReplacing(second, first); result != FSResult::NoError) {
        // The first path is free again because the second file never arrived there. The answer is
        // the failure that caused the undoing, not the outcome of the undoing.
        renameWithoutReplacing(temporary, first);
        return result;
    }
    if (const FSResult result = renameWithoutReplacing(temporary, second); result != FSResult::NoError) {
        // Here the first path holds the second file, which must go back before the temporary one
        // can return: a rename that never replaces would refuse the occupied name.
        renameWithoutReplacing(first, second);
        renameWithoutReplacing(temporary, first);
        return result;
    }
    return FSResult::NoError;
}
} // namespace

FSResult FSMoveRenameObjectUnicode(const QString &ref, const QString &destDirectory, const QString &newName,
                                   QString *newRef)
{
    // An empty name is an error for a move, whereas FSCopyFile takes it to mean the source's own
    // name.
    if (newName.isEmpty())
        return FSResult::ParameterError;
    struct stat info {};
    if (const FSResult result = lstatRef(ref, info); result != FSResult::NoError)
        return result;
    QString destination;
    if (const FSResult result = childRef(destDirectory, newName, &destination); result != FSResult::NoError)
        return result;
    if (const FSResult result = renameWithoutReplacing(ref, destination); result != FSResult::NoError)
        return result;
    if (newRef)
        *newRef = destination;
    return FSResult::NoError;
}

FSResult FSCopyFile(const QString &source, const QString &destDirectory, const QString &newName, QString *newRef)
{
    if (const FSResult result = requireFile(source); result != FSResult::NoError)
        return result;
    QString destination;
    const QString name = newName.isEmpty() ? QFileInfo(source).fileName() : newName;
    if (const FSResult result = childRef(destDirectory, name, &destination); result != FSResult::NoError)
        return result;
    std::error_code error;
    // Without copy options an existing destination is an error, so nothing is overwritten.
    std::filesystem::copy_file(nativeRefPath(source).toStdString(), nativeRefPath(destination).toStdString(), error);
    if (error)
        return fsResultFromError(error);
    if (newRef)
        *newRef = destination;
    return FSResult::NoError;
}

FSResult FSExchangeObjectsCompat(const QString &sourceRef, const QString &destRef, QString *newSourceRef,
                                 QString *newDestRef)
{
    for (const QString &ref : {sourceRef, destRef}) {
        if (const FSResult result = requireFile(ref); result != FSResult::NoError)
            return result;
    }
    // Both names must exist for an exchange, which the loop above has checked along with their not
    // being folders.
    const int error = renameWith(sourceRef, destRef, RENAME_EXCHANGE);
    const FSResult result = error == EINVAL ? exchangeThroughTemporaryName(sourceRef, destRef) : fsResultFromErrno(error);
    if (result != FSResult::NoError)
        return result;
    // The objects trade places while the paths stay: sourceRef now names what destRef named
    // before, so each path is handed back as given.
    if (newSourceRef)
        *newSourceRef = sourceRef;
    if (newDestRef)
        *newDestRef = destRef;
    return FSResult::NoError;
}
