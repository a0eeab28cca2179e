#pragma once

#include <QString>

#include <optional>

class FolderHandle;

// The three entries of a package, "calendar.xml", "documentsettings.plist"
// and "Pictures", are what the program reads, writes and deletes in it. A
// package comes from someone else (an archive, a shared folder), so an entry
// that is a link (which may lead anywhere, the user's own photos among
// others), a device or a pipe marks it as damaged: opening it is refused.
// A save replaces such an entry rather than writing through it
// (FolderSaveFile, FolderHandle::madeFolder).
namespace PackageEntries {

// Why the store and the picture folder of the package cannot be taken,
// naming the entry; nothing when they can. (The settings file is read
// through FolderHandle::openFile, which refuses the same.)
std::optional<QString> damage(const FolderHandle &package);

} // namespace PackageEntries
