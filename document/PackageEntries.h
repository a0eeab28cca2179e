#pragma once

#include <QString>

#include <optional>

// The three entries of a package, "calendar.xml", "documentsettings.plist"
// and "Pictures", are what the program reads, writes and deletes in it. A
// package comes from someone else (an archive, a shared folder), so an entry
// that is a link (which may lead anywhere, the user's own photos among
// others), a device or a pipe marks it as damaged: opening it is refused,
// and a save replaces such an entry rather than writing through it.
namespace PackageEntries {

// Why the store and the picture folder of the package cannot be taken,
// naming the entry; nothing when they can. (The settings file is read
// through BoundedFile, which refuses the same.)
std::optional<QString> damage(const QString &packagePath);

// Whether `path` is a folder itself, not a link to one.
bool isOwnFolder(const QString &path);

// Before a file of the package is written: an entry in its place that is
// not a regular file (a link, above all) is removed, so that the write
// makes a file of the package's own instead of writing where it led.
void clearForWriting(const QString &path);

} // namespace PackageEntries
