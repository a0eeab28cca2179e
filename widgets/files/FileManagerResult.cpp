/*
 * Sorts system error numbers into the coarser FSResult codes through one switch, which serves both
 * entry points.
 */
#include "widgets/files/FileManagerResult.h"

#include <cerrno>

FSResult fsResultFromErrno(int error)
{
    switch (error) {
    case 0:
        return FSResult::NoError;
    case ENOENT:
        return FSResult::FileNotFound;
    case ENOTDIR:
        return FSResult::NotADirectory;
    case EISDIR:
        return FSResult::NotAFile;
    case EACCES:
    case EPERM:
        return FSResult::PermissionDenied;
    case EROFS:
        return FSResult::VolumeSoftwareLocked;
    case EEXIST:
        return FSResult::DuplicateName;
    case ENOTEMPTY:
    case EBUSY:
    case ETXTBSY:
        return FSResult::Busy;
    case ENOSPC:
    case EDQUOT:
        return FSResult::VolumeFull;
    case ENAMETOOLONG:
    case EINVAL:
        return FSResult::BadName;
    case EXDEV:
        return FSResult::DifferentVolume;
    case ENODEV:
        return FSResult::NoSuchVolume;
    // Codes such as EIO or EMFILE end up here, so callers cannot tell them apart.
    default:
        return FSResult::IOError;
    }
}

FSResult fsResultFromError(const std::error_code &error)
{
    // Only the number is passed on, not the category, so the error must carry an errno value.
    return fsResultFromErrno(error.value());
}
