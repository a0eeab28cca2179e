#pragma once

#include "widgets/files/FileManagerResult.h"

#include <QFlags>
#include <QString>

#include <sys/types.h>

// Catalog information of one object: names, identity, privileges, locks,
// dates and what there is of Finder information; see FileManager.h.

// YES when the object exists (a link counts, wherever it points).
bool FSRefValid(const QString &ref);

// The existing object `name` in the folder `directory`: BadName for a name
// that is not one component (so nothing outside the folder is reached),
// NotADirectory or FileNotFound for a folder that is none, FileNotFound
// when there is no such object. ParameterError without `newRef`.
FSResult FSMakeFSRef(const QString &directory, const QString &name, QString *newRef);

// The folder holding the object; cleared for the root of the file system.
FSResult FSGetParentRef(const QString &ref, QString *parentRef);

// The object's own name ("/" for the root).
FSResult FSGetFileDirName(const QString &ref, QString *outName);

// The object's node number on its volume and whether it is a folder; either
// out argument may be missing.
FSResult FSGetNodeID(const QString &ref, quint64 *nodeID, bool *isDirectory);

// What this process may do with the object (for a folder, execute is
// search), and its owner, group and mode bits; either out argument may be
// missing.
enum class UserPrivilege : quint8 {
    CanRead = 0x1,
    CanWrite = 0x2,
    CanExecute = 0x4,
};
Q_DECLARE_FLAGS(UserPrivileges, UserPrivilege)
Q_DECLARE_OPERATORS_FOR_FLAGS(UserPrivileges)
struct FSPermissions
{
    uid_t owner = 0;
    gid_t group = 0;
    quint16 mode = 0; // permission bits with set-id and sticky bits
};
FSResult FSGetUserPrivilegesPermissions(const QString &ref, UserPrivileges *userPrivileges, FSPermissions *permissions);

// ObjectLocked when the object carries the immutable attribute; else, from
// its volume, VolumeHardwareLocked on a device that cannot be written and
// VolumeSoftwareLocked on one mounted read-only; else NoError.
FSResult FSCheckLock(const QString &ref);

// The content-modification date set to now; when now is the date already
// stored, one nanosecond later, so the change is always seen. Watchers of the
// folder are told by the system; there is nothing to notify.
FSResult FSBumpDate(const QString &ref);

// Finder flags the system has an answer for; the others are never set.
enum class FinderFlag : quint16 {
    HasBeenInited = 0x0100,
    HasCustomIcon = 0x0400,
    IsStationery = 0x0800,
    NameLocked = 0x1000,
    IsInvisible = 0x4000, // the name begins with "."
};
Q_DECLARE_FLAGS(FinderFlags, FinderFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(FinderFlags)
struct FinderInfo
{
    quint32 fileType = 0; // none here: always 0
    quint32 fileCreator = 0; // none here: always 0
    FinderFlags finderFlags;
};
// Either out argument may be missing.
FSResult FSGetFinderInfo(const QString &ref, FinderInfo *info, bool *isDirectory);

// The mode bits and the access and modification dates of `source` given to
// `destination`; the immutable attribute (the lock) too when asked and set
// on the source, which takes a privilege most users do not have.
enum class LockCopying { LeaveUnlocked, CopyLock };
FSResult FSCopyFileMgrAttributes(const QString &source, const QString &destination, LockCopying copyLock);
