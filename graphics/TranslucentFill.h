#pragma once

class QColor;
class QPainter;
class QPainterPath;

// Fills `path` with `color` as QPainter::fillPath does, to the level. A
// see-through colour filling many rows of a picture in memory is painted
// first, in place of what was there, into a picture of its own as large as
// the path's pixels, and that picture is laid over the target in one go. Such
// a fill blended straight onto the target is cut by the painting library
// into pieces that other threads blend while this one waits, a wait for
// every few hundred runs of pixels, which on a busy machine cost more than
// the blending itself.
void fillTranslucentPath(QPainter &painter, const QPainterPath &path, const QColor &color);
