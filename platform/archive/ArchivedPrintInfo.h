#pragma once

#include "platform/print/PrintInfo.h"

#include <QCborValue>

class ArchiveOutput;

// A page set-up as its paper (a standard paper by its key, any other by its
// size and name), orientation, margins, printer and scaling, so that it reads
// back equal. Reading refuses papers, margins or scalings no printer has.
class ArchivedPrintInfo
{
public:
    // Throws ArchiveFailure for a set-up without paper.
    static void write(const PrintInfo &printInfo, ArchiveOutput &output);
    static PrintInfo read(const QCborValue &content);
};
