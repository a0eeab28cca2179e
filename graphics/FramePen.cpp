#include "graphics/FramePen.h"

namespace {

// Frames keep their corners sharp as far as a star's points go.
constexpr qreal FrameMiterLimit = 10;

} // namespace

QPen framePen(const QColor &color, qreal thickness)
{
    QPen pen(color, thickness, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(FrameMiterLimit);
    return pen;
}
