#pragma once

#include <QImage>
#include <QRectF>

class QPainter;

enum class PopUpButtonLook {
    Normal,
    Pressed,
};

// The look of a toolbar pull-down: only its picture, no title and no bezel,
// with a small triangle beside it. It keeps the picture at the regular (32
// point) and small (24 point) toolbar sizes, each with a pressed variant.
//
// A pressed pair derived from the picture follows every new picture; one set
// explicitly stays until replaced or cleared (cleared, it is derived again).
class KWToolbarPopUpButtonCell
{
public:
    static constexpr int RegularImageSize = 32;
    static constexpr int SmallImageSize = 24;

    KWToolbarPopUpButtonCell();

    void standardInit();

    // The 32-point pictures.
    QImage popUpImage() const { return m_popupimage; }
    void setPopUpImage(const QImage &image);
    QImage alternatePopUpImage() const { return m_alternatepopupImage; }
    void setAlternatePopUpImage(const QImage &image);

    bool drawPopUpArrow() const { return m_drawPopUpArrow; }
    void setDrawPopUpArrow(bool draws) { m_drawPopUpArrow = draws; }

    // The whole face is the interior: no bezel.
    void drawWithFrame(QPainter &painter, const QRectF &frame, PopUpButtonLook look) const;
    // The picture centred in the largest square of the frame, in its 24-point
    // form when that square is smaller than 32 points; a red frame in place of
    // a missing picture.
    void drawInteriorWithFrame(QPainter &painter, const QRectF &frame, PopUpButtonLook look) const;

private:
    void derivePressedImages();
    QImage imageFor(qreal side, PopUpButtonLook look) const;

    QImage m_popupimage;
    QImage m_popupimageSmall;
    QImage m_alternatepopupImage;
    QImage m_alternatepopupImageSmall;
    bool m_drawPopUpArrow = false;
    bool m_pressedImagesDerived = false;
};
