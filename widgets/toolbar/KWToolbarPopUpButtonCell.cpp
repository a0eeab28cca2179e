/*
 * Holds a pull-down's picture at two sizes, with a pressed variant of each, and paints the one
 * that fits the frame. Setters do all the scaling up front; drawing only picks from the four
 * stored images and changes none of them. Both images of a pair are replaced together, so the two
 * sizes show the same picture.
 */
#include "widgets/toolbar/KWToolbarPopUpButtonCell.h"

#include "graphics/ImageVariants.h"
#include "graphics/ScopedPainterState.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// The triangle: 6 points wide, 5 high, 1 point right of the picture's square,
// its base 10 points above the frame's bottom.
constexpr qreal ArrowWidth = 6.0;
constexpr qreal ArrowHeight = 5.0;
constexpr qreal ArrowGap = 1.0;
constexpr qreal ArrowBaseAboveBottom = 10.0;
// A grey level from 0 (black) to 1 (white).
constexpr qreal ArrowWhite = 0.2;

QImage scaledTo(const QImage &image, int side)
{
    // A null image stays null, which drawing later takes as a missing picture.
    return image.isNull() ? QImage() : smoothScaledImageWithSize(image, QSize(side, side));
}

} // namespace

KWToolbarPopUpButtonCell::KWToolbarPopUpButtonCell()
{
    standardInit();
}

void KWToolbarPopUpButtonCell::standardInit()
{
    m_drawPopUpArrow = true;
}

void KWToolbarPopUpButtonCell::setPopUpImage(const QImage &image)
{
    m_popupimage = scaledTo(image, RegularImageSize);
    m_popupimageSmall = scaledTo(image, SmallImageSize);
    // On the first picture there is no pressed image yet, so a pair is derived. Later pictures
    // derive again only while the flag says the pair was not set explicitly.
    if (m_alternatepopupImage.isNull() || m_pressedImagesDerived)
        derivePressedImages();
}

void KWToolbarPopUpButtonCell::setAlternatePopUpImage(const QImage &image)
{
    // Clearing goes back to a pair made from the current picture and sets the flag, so the next
    // setPopUpImage refreshes it too.
    if (image.isNull()) {
        derivePressedImages();
        return;
    }
    m_alternatepopupImage = scaledTo(image, RegularImageSize);
    m_alternatepopupImageSmall = scaledTo(image, SmallImageSize);
    m_pressedImagesDerived = false;
}

void KWToolbarPopUpButtonCell::derivePressedImages()
{
    m_alternatepopupImage = pressedImage(m_popupimage);
    m_alternatepopupImageSmall = pressedImage(m_popupimageSmall);
    m_pressedImagesDerived = true;
}

void KWToolbarPopUpButtonCell::drawWithFrame(QPainter &painter, const QRectF &frame, PopUpButtonLook look) const
{
    drawInteriorWithFrame(painter, frame, look);
}

QImage KWToolbarPopUpButtonCell::imageFor(qreal side, PopUpButtonLook look) const
{
    // A side of exactly 32 takes the regular image; 31.5 takes the small one.
    const bool small = side < RegularImageSize;
    if (look == PopUpButtonLook::Pressed) {
        const QImage &pressed = small ? m_alternatepopupImageSmall : m_alternatepopupImage;
        if (!pressed.isNull())
            return pressed;
    }
    // Also reached for a pressed look without a pressed image, so the button keeps its normal
    // picture.
    return small ? m_popupimageSmall : m_popupimage;
}

void KWToolbarPopUpButtonCell::drawInteriorWithFrame(QPainter &painter, const QRectF &frame, PopUpButtonLook look) const
{
    const qreal side = qMin(frame.width(), frame.height());
    const QImage image = imageFor(side, look);
    const ScopedPainterState state(painter);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);

    if (image.isNull()) {
        painter.setPen(Qt::red);
        painter.setBrush(Qt::NoBrush);
        // The half-point inset keeps the one-point outline inside the frame.
        painter.drawRect(frame.adjusted(0.5, 0.5, -0.5, -0.5));
        return;
    }
    // The picture sits in the square's lower-left corner, as large as it is
    // but never beyond the square.
    const QPointF squareBottomLeft(frame.x() + frame.width() / 2 - side / 2, frame.y() + frame.height() / 2 + side / 2);
    // Only shrinks: a 24-point picture in a 20-point square is drawn at 20 by 20, while in a
    // 28-point square it stays 24.
    const QSizeF drawn = QSizeF(image.size()).boundedTo(QSizeF(side, side));
    painter.drawImage(QRectF(QPointF(squareBottomLeft.x(), squareBottomLeft.y() - drawn.height()), drawn), image);

    if (!m_drawPopUpArrow)
        return;
    // In a 60 by 32 frame at the origin the side is 32, so the picture's square spans x 14 to 46.
    // The triangle's base runs from 47 to 53 at y 22, and its tip points down to (50, 27).
    const qreal arrowX = frame.x() + frame.width() / 2 + side / 2 + ArrowGap;
    const qreal arrowY = frame.y() + frame.height() - ArrowBaseAboveBottom;
    QPainterPath arrow(QPointF(arrowX, arrowY));
    arrow.lineTo(arrowX + ArrowWidth, arrowY);
    arrow.lineTo(arrowX + ArrowWidth / 2, arrowY + ArrowHeight);
    arrow.closeSubpath();
    painter.fillPath(arrow, QColor::fromRgbF(ArrowWhite, ArrowWhite, ArrowWhite, 1.0));
}
