#pragma once

#include "document/DocumentError.h"

#include <QString>

#include <memory>
#include <optional>

class CalendarDocument;

// What opening a package gave: the document, or the error to show, or
// neither when the user chose not to open it (the version check asked).
struct DocumentOpenResult
{
    std::unique_ptr<CalendarDocument> document;
    std::optional<DocumentError> error;
};

// Creating, opening, closing and reverting documents, in the order the rest
// of the program relies on. Opening:
//  1. the version check of the package's settings file (it may ask, or
//     refuse); a package without a readable settings file is damaged;
//  2. the store "calendar.xml" is read; a damaged store opens nothing;
//  3. the package path, the settings and the pictures are taken (listed by
//     name: a picture is read when first shown);
//  4. documents saved before 5.0.4 are repaired once and marked edited;
//  5. pictures nothing shows are noted, for the next save to let go of;
//  6. an empty undo history: opening is not a step the user can undo.
// The package is held open (FolderHandle) from the first step, and nothing
// is written into it until the user saves.
class DocumentLifecycle
{
public:
    static std::unique_ptr<CalendarDocument> makeUntitledDocument();
    static DocumentOpenResult open(const QString &packagePath);
    // Run before the document goes: the event list's width is kept for the
    // next one. The package is left as it is.
    static void close(CalendarDocument &document);
    // Asks, then reads the saved package again into a new document, which
    // replaces this one; the document stays as it is when the user cancels,
    // it was never saved or its package no longer opens.
    static DocumentOpenResult revertDocumentToSaved(CalendarDocument &document);

    // No events, at most one layout and no elements.
    static bool isBlank(CalendarDocument &document);
    // Untitled, unedited and blank: the document a new one may replace.
    static bool isNewBlankUnedited(CalendarDocument &document);
    // The package's name without its extension, or "Untitled".
    static QString displayName(const CalendarDocument &document);
};
