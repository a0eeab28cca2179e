#pragma once

// The file-system utility functions, a family of plain functions that each
// check their arguments, do one thing to the file system and answer an
// FSResult: NoError, or the code of the first failure met, with every out
// argument left as it was. A missing out argument the function needs
// answers ParameterError.
//
// The family was written for another file system's concepts; here they
// stand for these:
//
// - A file-system reference is a path. References are not followed through
//   links: a link (the alias file of that file system) is an object of its
//   own, and pathFromAliasPath (AliasPath.h) is what resolves one. A path
//   that names nothing answers FileNotFound where a reference could not
//   have existed at all.
// - A volume reference number is a mounted file system, as its mount point
//   (QStorageInfo). Volumes hang in one tree here, so only the root of the
//   file system has no parent, not each volume's root.
// - A directory identifier with a name is a folder path with one name
//   component; names from outside are checked to be exactly one component,
//   so no function reaches outside the folder it is asked to work in.
// - Forks: the data fork is the file's content; there are no resource
//   forks (each file's counts as empty) and no named forks.
// - Locks: an object is locked when it carries the immutable attribute,
//   which only privileged users can set or clear. A volume is
//   software-locked when mounted read-only and hardware-locked when its
//   device cannot be written.
// - Finder information: only invisibility has a meaning here (a name
//   beginning with "."); file types, creators and the other flags are
//   always 0, and there is no extended Finder information.
// - Volume parameters: version, lock attributes and, as the one extended
//   attribute, whether the volume's disk is removable (ejectable), from the
//   kernel's block device information; volumes without a block device
//   (network, memory) are never ejectable.
//
// Left out, as they mean nothing here: the older interface's short file
// records (FSSpec; a path serves as every kind of reference), the conversion of
// names to and from the old 31-character script names, setting Finder
// information, types, creators and Finder flags, shared-folder access rights,
// volume mounting records, user and group mapping of file servers, file
// identifier references (no path is found from a node number), temporary
// memory buffers, the default folder (the process-wide working folder is not
// for a program with worker threads to change), byte-range locks of the old
// file reference numbers and the server-side copy and move calls (FSCopyFile
// and FSMoveRenameObjectUnicode do what they did).

#include "widgets/files/FileManagerCatalog.h"
#include "widgets/files/FileManagerContainers.h"
#include "widgets/files/FileManagerForks.h"
#include "widgets/files/FileManagerMoves.h"
#include "widgets/files/FileManagerResult.h"
#include "widgets/files/FileManagerVolumes.h"
