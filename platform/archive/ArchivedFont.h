#pragma once

#include <QCborValue>
#include <QFont>

class ArchiveOutput;

// A font as the properties that were set on it (its resolve mask), so that it
// reads back equal and an unset property keeps following the default font.
class ArchivedFont
{
public:
    static void write(const QFont &font, ArchiveOutput &output);
    static QFont read(const QCborValue &content);
};
