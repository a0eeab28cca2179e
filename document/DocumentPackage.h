#pragma once

#include "document/DocumentError.h"

#include <optional>

class CalendarDocument;
class FolderHandle;

// Reads and writes a document package: "calendar.xml" (the store),
// "documentsettings.plist" and the "Pictures" folder.
//
// Saving never loses the copy saved before:
// - in place, each file is replaced atomically, the store first; when the
//   store cannot be written nothing else is touched; when the settings
//   cannot, the store stands but the document stays unsaved, and the user is
//   told;
// - under a new name, the whole package is written beside the chosen place
//   and put in place only when complete (PackageStaging), so a failure
//   leaves what was there (and the document) as it was.
// Each save first clears what saves killed earlier left in its folder.
// Everything in a package is written through its folder held open
// (FolderHandle), never by a path: a folder of it swapped for a link leads
// nothing anywhere else.
class DocumentPackage
{
public:
    static std::optional<DocumentError> save(CalendarDocument &document);
    // A save in place with nothing of the store to write: the settings file
    // alone (the window's place, the event list and its columns), which
    // change without marking the document edited.
    static std::optional<DocumentError> saveSettingsOnly(CalendarDocument &document);
    // The first save of an untitled document and Save As: every picture is
    // copied into the new package.
    static std::optional<DocumentError> saveAs(CalendarDocument &document, const QString &packagePath);
    // Reads the store of the package into the document's context; the
    // context is replaced only when the whole store read.
    static std::optional<DocumentError> readStore(CalendarDocument &document, const FolderHandle &package,
                                                  const QString &packagePath);

    // The path a user's chosen name becomes: absolute, with the extension.
    static QString packagePathForChosenPath(const QString &path);
};
