#pragma once

#include <QCborValue>
#include <QString>

// The vocabulary of the archived form. Everything here is stored in files and
// settings: never renumber or rename.

inline constexpr char ArchiveFormatName[] = "OrvaneArchive";
inline const QString ArchiveFormatKey = QStringLiteral("format");
inline const QString ArchiveVersionKey = QStringLiteral("version");
inline const QString ArchiveRootKey = QStringLiteral("root");

// Private tags ("OV" in the high bytes) mark the typed values.
enum class ArchiveTag : quint64 {
    Color = 0x4F560001,
    Font = 0x4F560002,
    ParagraphStyle = 0x4F560003,
    AttributedString = 0x4F560004,
    Attachment = 0x4F560005,
    SortDescriptor = 0x4F560006,
    CalendarDate = 0x4F560007,
    PrintInfo = 0x4F560008,
};

inline QCborTag cborTag(ArchiveTag tag)
{
    return QCborTag(quint64(tag));
}

// Thrown inside the writer and reader, turned into an ArchiveError at the API.
struct ArchiveFailure
{
    QString message;
};

[[noreturn]] inline void failArchive(const QString &message)
{
    throw ArchiveFailure{message};
}
