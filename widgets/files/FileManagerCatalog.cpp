/*
 * Reads and changes the catalog data of single objects through direct system calls. An lstat-style
 * lookup comes first in most functions, so a missing object is answered before anything else
 * happens and a link is examined as itself. Out arguments are written only after the last step
 * that can fail. The lock is the immutable attribute, which is reached through an open descriptor
 * by the helpers at the top and shared by the lock check and the attribute copy.
 */
#include "widgets/files/FileManagerCatalog.h"

#include "widgets/files/FileManagerRefs.h"
#include "widgets/files/FileManagerVolumes.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {
// Makes the path absolute and tidies it as text, without resolving links: "/a/b/../c/" becomes
// "/a/c". Callers rely on this to recognise the root by comparison and to get a name from a path
// with a trailing slash, for which fileName() alone would be empty.
QString cleanRef(const QString &ref)
{
    return QDir::cleanPath(QFileInfo(ref).absoluteFilePath());
}

// The attribute flags of a file or folder; none for links and for file
// systems that keep none.
int attributeFlags(const QString &ref, int *flags)
{
    // O_NONBLOCK keeps the open from waiting on a FIFO that has no writer, and O_NOFOLLOW makes a
    // link fail with ELOOP instead of opening its target.
    const int fd = ::open(nativeRefPath(ref).constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    // For a link this answers success without touching *flags, so callers must set it to 0
    // beforehand.
    if (fd < 0)
        return errno == ELOOP ? 0 : errno;
    const int result = ::ioctl(fd, FS_IOC_GETFLAGS, flags);
    const int error = result == 0 ? 0 : errno;
    ::close(fd);
    // These codes mean that the file system or object type has no such attributes, which counts as
    // having none set rather than as a failure.
    if (error == ENOTTY || error == EOPNOTSUPP || error == EINVAL) {
        *flags = 0;
        return 0;
    }
    return error;
}

int setAttributeFlags(const QString &ref, int flags)
{
    // Unlike the reading helper, a link is an error here (ELOOP), since there is nothing to store
    // the flags on. The flags given replace the whole set, so the caller has to pass the old ones
    // along.
    const int fd = ::open(nativeRefPath(ref).constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int error = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

// Reading the flags needs an open descriptor, so an object that cannot be opened counts as not
// locked.
bool isLocked(const QString &ref)
{
    int flags = 0;
    return attributeFlags(ref, &flags) == 0 && (flags & FS_IMMUTABLE_FL);
}
} // namespace

bool FSRefValid(const QString &ref)
{
    struct stat info {};
    return lstatRef(ref, info) == FSResult::NoError;
}

FSResult FSMakeFSRef(const QString &directory, const QString &name, QString *newRef)
{
    if (!newRef)
        return FSResult::ParameterError;
    QString child;
    // The name is checked and joined into a local first, so *newRef keeps its value if the name is
    // refused or nothing exists there.
    if (const FSResult result = childRef(directory, name, &child); result != FSResult::NoError)
        return result;
    struct stat info {};
    if (const FSResult result = lstatRef(child, info); result != FSResult::NoError)
        return result;
    *newRef = child;
    return FSResult::NoError;
}

FSResult FSGetParentRef(const QString &ref, QString *parentRef)
{
    if (!parentRef)
        return FSResult::ParameterError;
    struct stat info {};
    if (const FSResult result = lstatRef(ref, info); result != FSResult::NoError)
        return result;
    const QString path = cleanRef(ref);
    if (path == QDir::rootPath())
        parentRef->clear();
    else
        *parentRef = QFileInfo(path).absolutePath();
    return FSResult::NoError;
}

FSResult FSGetFileDirName(const QString &ref, QString *outName)
{
    if (!outName)
        return FSResult::ParameterError;
    struct stat info {};
    if (const FSResult result = lstatRef(ref, info); result != FSResult::NoError)
        return result;
    // fileName() of "/" is empty, so the root is answered as its own path.
    const QString path = cleanRef(ref);
    *outName = path == QDir::rootPath() ? path : QFileInfo(path).fileName();
    return FSResult::NoError;
}

FSResult FSGetNodeID(const QString &ref, quint64 *nodeID, bool *isDirectory)
{
    struct stat info {};
    if (const FSResult result = lstatRef(ref, info); result != FSResult::NoError)
        return result;
    if (nodeID)
        *nodeID = info.st_ino;
    if (isDirectory)
        *isDirectory = S_ISDIR(info.st_mode);
    return FSResult::NoError;
}

FSResult FSGetUserPrivilegesPermissions(const QString &ref, UserPrivileges *userPrivileges, FSPermissions *permissions)
{
    struct stat info {};
    if (const FSResult result = lstatRef(ref, info); result != FSResult::NoError)
        return result;
    if (userPrivileges) {
        const QByteArray path = nativeRefPath(ref);
        UserPrivileges privileges;
        // access() asks the system for this process's real user and group, so it also reflects
        // what mode bits alone don't show, such as a read-only mount.
        privileges.setFlag(UserPrivilege::CanRead, ::access(path.constData(), R_OK) == 0);
        privileges.setFlag(UserPrivilege::CanWrite, ::access(path.constData(), W_OK) == 0);
        privileges.setFlag(UserPrivilege::CanExecute, ::access(path.constData(), X_OK) == 0);
        *userPrivileges = privileges;
    }
    // The mask keeps the twelve permission bits and drops the file type: 0100644 becomes 0644.
    if (permissions)
        *permissions = {info.st_uid, info.st_gid, quint16(info.st_mode & 07777)};
    return FSResult::NoError;
}

FSResult FSCheckLock(const QString &ref)
{
    QStorageInfo volume;
    if (const FSResult result = FSGetVRefNum(ref, &volume); result != FSResult::NoError)
        return result;
    // The object's own lock is looked at before the volume's, so a locked file on a read-only
    // volume answers ObjectLocked.
    if (isLocked(ref))
        return FSResult::ObjectLocked;
    VolumeParameters parameters;
    quint32 size = 0;
    if (const FSResult result = FSGetVolParms(volume, VolumeParametersBasicSize, &parameters, &size);
        result != FSResult::NoError)
        return result;
    // Comes before the software test, so a volume carrying both attributes is reported as
    // hardware-locked.
    if (parameters.attributes & VolumeAttribute::HardwareLocked)
        return FSResult::VolumeHardwareLocked;
    if (parameters.attributes & VolumeAttribute::SoftwareLocked)
        return FSResult::VolumeSoftwareLocked;
    return FSResult::NoError;
}

FSResult FSBumpDate(const QString &ref)
{
    struct stat info {};
    if (const FSResult result = lstatRef(ref, info); result != FSResult::NoError)
        return result;
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // The clock can yield exactly the stored date, and writing that again would leave no visible
    // change. One nanosecond is added with a carry: 5 s and 999999999 ns becomes 6 s and 0 ns.
    if (now.tv_sec == info.st_mtim.tv_sec && now.tv_nsec == info.st_mtim.tv_nsec) {
        now = info.st_mtim;
        if (++now.tv_nsec == 1'000'000'000) {
            now.tv_nsec = 0;
            ++now.tv_sec;
        }
    }
    // The first entry is the access date, which UTIME_OMIT leaves alone; AT_SYMLINK_NOFOLLOW dates
    // a link itself rather than its target.
    const struct timespec times[2] = {{0, UTIME_OMIT}, now};
    if (::utimensat(AT_FDCWD, nativeRefPath(ref).constData(), times, AT_SYMLINK_NOFOLLOW) != 0)
        return fsResultFromErrno(errno);
    return FSResult::NoError;
}

FSResult FSGetFinderInfo(const QString &ref, FinderInfo *info, bool *isDirectory)
{
    struct stat status {};
    if (const FSResult result = lstatRef(ref, status); result != FSResult::NoError)
        return result;
    if (info) {
        FinderInfo finder;
        // The cleaned path is used so that ".config/" still yields the name ".config" and counts
        // as invisible.
        finder.finderFlags.setFlag(FinderFlag::IsInvisible, QFileInfo(cleanRef(ref)).fileName().startsWith(u'.'));
        *info = finder;
    }
    if (isDirectory)
        *isDirectory = S_ISDIR(status.st_mode);
    return FSResult::NoError;
}

FSResult FSCopyFileMgrAttributes(const QString &source, const QString &destination, LockCopying copyLock)
{
    struct stat from {};
    if (const FSResult result = lstatRef(source, from); result != FSResult::NoError)
        return result;
    struct stat to {};
    if (const FSResult result = lstatRef(destination, to); result != FSResult::NoError)
        return result;
    const QByteArray path = nativeRefPath(destination);
    // Links carry no mode of their own here.
    if (!S_ISLNK(to.st_mode) && ::chmod(path.constData(), from.st_mode & 07777) != 0)
        return fsResultFromErrno(errno);
    const struct timespec times[2] = {from.st_atim, from.st_mtim};
    if (::utimensat(AT_FDCWD, path.constData(), times, AT_SYMLINK_NOFOLLOW) != 0)
        return fsResultFromErrno(errno);
    // The lock goes on last, because an immutable object refuses the mode and date changes made
    // above.
    if (copyLock == LockCopying::CopyLock && isLocked(source)) {
        int flags = 0;
        // The destination's present flags are read first so that adding the lock keeps its other
        // attributes.
        if (const int error = attributeFlags(destination, &flags); error != 0)
            return fsResultFromErrno(error);
        if (const int error = setAttributeFlags(destination, flags | FS_IMMUTABLE_FL); error != 0)
            return fsResultFromErrno(error);
    }
    return FSResult::NoError;
}
