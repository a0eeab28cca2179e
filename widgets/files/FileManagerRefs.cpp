/*
 * Turns path strings into the bytes system calls take, and vets names and folders before a child
 * path is joined, answering failures as FSResult codes.
 */
#include "widgets/files/FileManagerRefs.h"

#include <QFile>

#include <cerrno>
#include <climits>

QByteArray nativeRefPath(const QString &ref)
{
    return QFile::encodeName(ref);
}

FSResult lstatRef(const QString &ref, struct stat &info)
{
    if (ref.isEmpty())
        return FSResult::FileNotFound;
    return ::lstat(nativeRefPath(ref).constData(), &info) == 0 ? FSResult::NoError : fsResultFromErrno(errno);
}

bool isSingleNameComponent(const QString &name)
{
    // The limit applies to the encoded bytes, not the characters: in UTF-8, 200 two-byte letters
    // make 400 bytes and fail a NAME_MAX of 255.
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') && !name.contains(QChar(0))
        && QFile::encodeName(name).size() <= NAME_MAX;
}

FSResult childRef(const QString &directory, const QString &name, QString *child)
{
    if (!isSingleNameComponent(name))
        return FSResult::BadName;
    struct stat info {};
    if (::stat(nativeRefPath(directory).constData(), &info) != 0)
        return fsResultFromErrno(errno);
    if (!S_ISDIR(info.st_mode))
        return FSResult::NotADirectory;
    *child = directory.endsWith(u'/') ? directory + name : directory + u'/' + name;
    return FSResult::NoError;
}
