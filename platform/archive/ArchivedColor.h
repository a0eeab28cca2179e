#pragma once

#include <QCborValue>
#include <QColor>

// A colour as its colour model, its components in that model and its alpha,
// so that it reads back equal (same model, same components).
class ArchivedColor
{
public:
    // Throws ArchiveFailure for an invalid colour.
    static QCborValue write(const QColor &color);
    static QColor read(const QCborValue &content);
};
