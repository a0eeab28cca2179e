#pragma once

#include <QCborValue>
#include <QColor>

class ArchiveOutput;

// A colour as its colour model, its components in that model and its alpha,
// so that it reads back equal (same model, same components).
class ArchivedColor
{
public:
    // Throws ArchiveFailure for an invalid colour.
    static void write(const QColor &color, ArchiveOutput &output);
    static QColor read(const QCborValue &content);
    // Whether the two are written alike: the same model, components and
    // alpha, exactly (QColor's equality takes extended colours within a
    // rounding error, and hues a turn apart, for equal). Invalid colours
    // are written like nothing.
    static bool writtenAlike(const QColor &a, const QColor &b);
};
