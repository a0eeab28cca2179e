#pragma once

#include "document/DocumentError.h"

#include <QString>

#include <optional>

// What a path handed to the program to open stands for: a document package
// (named by its folder or by its store file inside it), a file in a trash
// folder, a document of the previous generation of the program, or no
// document at all.
struct DocumentLocation
{
    enum class Kind {
        Package,
        InTrash,
        PreviousGeneration,
        NotADocument,
    };

    Kind kind = Kind::NotADocument;
    // The package folder, its links resolved, so one package is one path
    // however it was named: only for a package.
    QString packagePath;

    static DocumentLocation resolve(const QString &path);
    // The error to show for `path`, resolved to this location, before
    // anything is read: a previous generation's document, or no document.
    std::optional<DocumentError> refusal(const QString &path) const;

    // Whether the path lies in a trash folder: the user's own under the data
    // folder, or a volume's ".Trash" or ".Trash-<uid>".
    static bool isInTrash(const QString &path);
    // Whether the file has the previous generation's container layout: a
    // 512-byte header, then an index of typed blocks that all lie inside
    // the file.
    static bool hasPreviousGenerationLayout(const QString &path);
};
