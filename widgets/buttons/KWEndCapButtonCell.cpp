/*
 * Turns a button's current state into a face and paints that face into a frame. The widget is read
 * only while the face is built; the drawing steps take their values from the face and the frame.
 * They paint back to front, so the pieces must come before the icon and title that lie on them.
 * The pieces are looked up again at each drawing, by the state the face carries.
 */
#include "widgets/buttons/KWEndCapButtonCell.h"

#include "graphics/ImageVariants.h"
#include "graphics/ScopedPainterState.h"
#include "widgets/buttons/KWEndCapButton.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

EndCapFace KWEndCapButtonCell::faceFor(const KWEndCapButton &button) const
{
    const bool on = button.isChecked();
    EndCapFace face;
    face.state = stateOf(button.isDown(), button.isEnabled());
    // Image and title fall back separately: a button that is on but has only an alternate title
    // keeps its ordinary image.
    face.icon = on && !button.alternateImage().isNull() ? button.alternateImage() : button.image();
    face.title = on && !button.alternateTitle().isEmpty() ? button.alternateTitle() : button.text();
    face.alignment = button.titleAlignment();
    face.font = button.font();
    face.textColor = textColorOf(button, face.state);
    return face;
}

EndCapState KWEndCapButtonCell::stateOf(bool highlighted, bool enabled)
{
    // Tested first, so a disabled button never looks pressed, even while it is held down.
    if (!enabled)
        return EndCapState::Disabled;
    return highlighted ? EndCapState::Pressed : EndCapState::Normal;
}

QColor KWEndCapButtonCell::textColorOf(const QWidget &control, EndCapState state)
{
    // Any state but disabled takes the active colours, also when the window itself is inactive.
    const QPalette::ColorGroup group = state == EndCapState::Disabled ? QPalette::Disabled : QPalette::Active;
    return control.palette().color(group, QPalette::ButtonText);
}

QSizeF KWEndCapButtonCell::capsSize() const
{
    // Measured in the normal state only, so the size stays the same when the button is pressed or
    // disabled. The middle's width is left out because it stretches: caps 10 and 12 wide with
    // pieces 22, 20 and 24 high give 22 by 24.
    const QImage left = leftCapImage(EndCapState::Normal);
    const QImage middle = middleCapImage(EndCapState::Normal);
    const QImage right = rightCapImage(EndCapState::Normal);
    return {left.deviceIndependentSize().width() + right.deviceIndependentSize().width(),
            qMax(left.deviceIndependentSize().height(),
                 qMax(middle.deviceIndependentSize().height(), right.deviceIndependentSize().height()))};
}

void KWEndCapButtonCell::drawWithFrame(QPainter &painter, const QRectF &frame, const EndCapFace &face) const
{
    const ScopedPainterState state(painter);
    drawCaps(painter, frame, face.state);
    drawIcon(painter, frame, face);
    drawTitle(painter, frame, face);
}

void KWEndCapButtonCell::drawCaps(QPainter &painter, const QRectF &frame, EndCapState state) const
{
    const QImage left = leftCapImage(state);
    const QImage middle = middleCapImage(state);
    const QImage right = rightCapImage(state);
    // Each piece keeps its own height and stands on the frame's bottom; sizes
    // are in points, so a picture made for a finer screen is as large.
    const auto bottomAligned = [&](qreal x, qreal width, const QImage &image) {
        const qreal height = image.deviceIndependentSize().height();
        return QRectF(x, frame.bottom() - height, width, height);
    };
    // A missing cap is 0 wide, so the middle then reaches to that edge of the frame.
    const qreal leftWidth = left.deviceIndependentSize().width();
    const qreal rightWidth = right.deviceIndependentSize().width();
    if (!left.isNull())
        painter.drawImage(bottomAligned(frame.x(), leftWidth, left), left);
    if (!right.isNull())
        painter.drawImage(bottomAligned(frame.right() - rightWidth, rightWidth, right), right);
    // With caps of 10 and 12 in a frame 100 wide, the middle starts at 10 and is 78 wide. In a
    // frame narrower than both caps nothing is left for it, and the right cap, drawn later,
    // overlaps the left.
    const qreal middleWidth = frame.width() - leftWidth - rightWidth;
    if (middleWidth > 0 && !middle.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(bottomAligned(frame.x() + leftWidth, middleWidth, middle), middle);
    }
}

void KWEndCapButtonCell::drawIcon(QPainter &painter, const QRectF &frame, const EndCapFace &face)
{
    if (face.icon.isNull())
        return;
    QImage icon = face.icon;
    if (face.state == EndCapState::Pressed)
        icon = pressedImage(icon);
    else if (face.state == EndCapState::Disabled)
        icon = disabledImage(icon);
    const QSizeF size = icon.deviceIndependentSize();
    // Rounding keeps an icon of whole size on whole points, so it isn't blurred by a half-point
    // offset. A 17 by 17 icon in a 101 by 25 frame at the origin lands at x = 50 - 8 = 42 and y =
    // 12 + 9 - 17 = 4.
    const QPointF topLeft(std::floor(frame.x() + frame.width() * 0.5) - std::floor(size.width() * 0.5),
                          std::floor(frame.y() + frame.height() * 0.5) + std::ceil(size.height() * 0.5) - size.height());
    painter.drawImage(QRectF(topLeft, size), icon);
}

void KWEndCapButtonCell::drawTitle(QPainter &painter, const QRectF &frame, const EndCapFace &face)
{
    if (face.title.isEmpty())
        return;
    const QFontMetricsF metrics(face.font);
    const QSizeF text(metrics.horizontalAdvance(face.title), metrics.height());
    // Centred unless a side is asked for: in a frame 200 wide at 0, a title 60 wide starts at 70,
    // set left at 12, set right at 200 - 72 = 128.
    qreal x = frame.x() + frame.width() * 0.5 - text.width() * 0.5;
    if (face.alignment & Qt::AlignLeft)
        x = frame.x() + TitleInset;
    else if (face.alignment & Qt::AlignRight)
        x = frame.x() + frame.width() - (text.width() + TitleInset);
    const qreal top = frame.y() + frame.height() * 0.5 - std::ceil(text.height() * 0.5);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(face.font);
    painter.setPen(face.textColor);
    painter.drawText(QRectF(QPointF(x, top), text), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, face.title);
}
