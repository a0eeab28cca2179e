#pragma once

#include <QString>

#include <memory>

class FolderHandle;

// A package written beside the place it is saved to, under a hidden name of
// our own (".orvane-save-XXXXXX"), and put in place only when complete.
//
// Putting it in place swaps it with what is there in one step where the file
// system allows it (renameat2 with RENAME_EXCHANGE), so the name never stands
// empty, even when the program is killed; the package swapped out is then
// removed. Elsewhere what is there is first moved aside
// (".<name>.replaced-<n>") and removed once the new package stands.
// Everything is done relative to the folder the package goes into, held
// open, and a package removed is taken apart through its own folders
// (FolderHandle::remove), to any depth, never followed through a link.
//
// A save holds a lock on its staging folder for as long as it runs. Folders
// of our naming that no save holds were left by one that was killed: the
// next save into that folder clears them (clearLeftovers).
class PackageStaging
{
public:
    enum class Placing {
        Placed,
        // What is at the package path could not be swapped or moved aside.
        CannotReplace,
        // The staging folder could not be moved to the package path.
        CannotPlace,
    };

    // A new, locked staging folder beside `packagePath`.
    explicit PackageStaging(const QString &packagePath);
    ~PackageStaging();
    PackageStaging(const PackageStaging &) = delete;
    PackageStaging &operator=(const PackageStaging &) = delete;

    bool isValid() const { return m_folder != nullptr; }
    // The system's reason for the last step that failed: the making of the
    // folder or its putting in place.
    QString errorString() const { return m_errorString; }
    QString path() const;
    // The staging folder, held open: the package is written through it,
    // and once placed it is the package.
    const std::shared_ptr<const FolderHandle> &folder() const { return m_folder; }

    // Once placed, the staging folder is the package and is no longer
    // removed with this object.
    Placing putInPlace();

    // Clears what killed saves left in `folder`: staging folders no save
    // holds, and packages moved aside. A package moved aside whose new one
    // never arrived goes back under its name.
    static void clearLeftovers(const QString &folder);

    // The two renames used where the file system cannot swap: `target` in
    // `parent` is moved aside, `staged` moved in, and the old one removed;
    // on failure the old one is put back.
    static Placing replaceInTwoSteps(const FolderHandle &parent, const QString &staged, const QString &target);

private:
    QString m_packagePath;
    std::shared_ptr<const FolderHandle> m_parent;
    QString m_name;
    std::shared_ptr<const FolderHandle> m_folder;
    bool m_placed = false;
    QString m_errorString;
};
