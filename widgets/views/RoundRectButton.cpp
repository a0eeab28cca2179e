/*
 * Paints a push button as a capsule: gradient first, then the outline, then the style's own label
 * on top. The colours depend on the button's pressed, checked, enabled and focused state at the
 * time of painting.
 */
#include "widgets/views/RoundRectButton.h"

#include "graphics/ColorAdditions.h"
#include "graphics/GradientFill.h"
#include "graphics/ShapePaths.h"

#include <QPainter>
#include <QStyleOptionButton>

namespace {
// Brightness of the bezel's gradient ends and outline, 0-255.
constexpr int BezelTop = 252;
constexpr int BezelBottom = 226;
constexpr int PressedTop = 196;
constexpr int PressedBottom = 176;
constexpr int Outline = 148;
constexpr int DisabledOutline = 196;
} // namespace

RoundRectButton::RoundRectButton(QWidget *parent)
    : QPushButton(parent)
{
}

RoundRectButton::RoundRectButton(const QString &text, QWidget *parent)
    : QPushButton(text, parent)
{
}

void RoundRectButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in, the one-pixel outline falls on whole pixels and stays inside the widget.
    const QRectF bezel = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // A radius of half the height makes the ends semicircles: a button 21 high has a bezel of 20
    // and a radius of 10.
    const QPainterPath outline = roundRectPath(bezel, bezel.height() / 2);

    const bool pressed = isDown() || isChecked();
    const QColor top = colorGrey8BitBrightness(pressed ? PressedTop : BezelTop, 1.0);
    const QColor bottom = colorGrey8BitBrightness(pressed ? PressedBottom : BezelBottom, 1.0);
    fillGradientInPath(painter, outline, 0, top, bottom, 0);

    // Focus is tested first, so the greys apply just to a button without it.
    const QColor stroke = hasFocus() ? palette().color(QPalette::Active, QPalette::Highlight)
                                     : colorGrey8BitBrightness(isEnabled() ? Outline : DisabledOutline, 1.0);
    painter.setPen(QPen(stroke, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline);

    QStyleOptionButton option;
    // Fills in the text, icon and state that the style needs to draw the label.
    initStyleOption(&option);
    style()->drawControl(QStyle::CE_PushButtonLabel, &option, &painter, this);
}
