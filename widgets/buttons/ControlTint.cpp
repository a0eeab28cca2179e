#include "widgets/buttons/ControlTint.h"

#include <QColor>
#include <QGuiApplication>
#include <QPalette>

namespace {

// Below this HSV saturation a highlight reads as grey.
constexpr qreal GreySaturation = 0.1;

} // namespace

ControlTint currentControlTint()
{
    const QColor highlight = QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight);
    return highlight.hsvSaturationF() < GreySaturation ? ControlTint::Graphite : ControlTint::Blue;
}
