#pragma once

#include <QString>

// Codes of the file errors in OVErrorDomain.
enum class DocumentErrorCode {
    PreviousGeneration = 1,
    ReplacingExistingFile = 2,
    SavingAsSameDocument = 3,
    DocumentPackageCreation = 4,
    ExportAsWrite = 5,
    // The package is damaged: a file is missing or cannot be read.
    DocumentRead = 6,
    // The store or the package could not be written; what was there stays.
    DocumentWrite = 7,
    // The store was saved, the settings file beside it could not be.
    DocumentSettingsWrite = 8,
    // An event text file could not be read, or is too large to be one.
    EventFileUnreadable = 9,
    EventFileTooLarge = 10,
    // An event text file could not be written; what was there stays.
    EventFileWrite = 11,
    // A calendar file was read and holds no calendar data.
    NoCalendarData = 12,
    // An import needed more memory than there was; nothing changed.
    ImportOutOfMemory = 13,
    // A calendar file is damaged past reading (components left open).
    EventFileDamaged = 14,
};

// A file error as the user sees it: domain, code, the three texts from
// "OVStrings" and the path it is about. `detail` says, for the log and the
// alert's informative text, what exactly went wrong (a line of a damaged file).
struct DocumentError
{
    QString domain;
    DocumentErrorCode code = DocumentErrorCode::DocumentRead;
    QString localizedDescription;
    QString localizedFailureReason;
    QString localizedRecoverySuggestion;
    QString filePath;
    QString detail;

    // The texts under "<base>Description", "<base>Reason" and "<base>Recovery".
    static DocumentError make(DocumentErrorCode code, const QString &path, const QString &detail = {});

    // Shown as an alert through the current prompter, and logged.
    void present() const;
};
