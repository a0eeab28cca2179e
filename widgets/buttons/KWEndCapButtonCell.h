#pragma once

#include "widgets/buttons/EndCapFace.h"
#include "widgets/buttons/KWEndCapImages.h"

#include <QRectF>

class KWEndCapButton;
class QPainter;

// Draws an end-cap push button's whole face from its pictures: the left cap,
// the middle piece stretched between the caps, the right cap, each at its
// own height on the frame's bottom, then the icon centred and the title.
class KWEndCapButtonCell
{
public:
    virtual ~KWEndCapButtonCell() = default;

    // Where the title starts from the side it is set against.
    static constexpr qreal TitleInset = 12.0;

    QString capImageName() const { return m_images.capImageName(); }
    void setCapImageName(const QString &name) { m_images.setCapImageName(name); }
    bool autoShadeImages() const { return m_images.autoShadeImages(); }
    void setAutoShadeImages(bool shades) { m_images.setAutoShadeImages(shades); }
    void loadCapImages() { m_images.loadCapImages(); }
    void disposeCapImages() { m_images.disposeCapImages(); }

    QImage leftCapImage(EndCapState state) const { return m_images.capImage(EndCapPiece::Left, state); }
    QImage middleCapImage(EndCapState state) const { return m_images.capImage(EndCapPiece::Middle, state); }
    QImage rightCapImage(EndCapState state) const { return m_images.capImage(EndCapPiece::Right, state); }

    // A button in the on state shows its alternate image and, when it has
    // one, its alternate title.
    EndCapFace faceFor(const KWEndCapButton &button) const;

    void drawWithFrame(QPainter &painter, const QRectF &frame, const EndCapFace &face) const;

    // As tall as the tallest piece; as wide as both caps.
    QSizeF capsSize() const;

protected:
    static EndCapState stateOf(bool highlighted, bool enabled);
    static QColor textColorOf(const QWidget &control, EndCapState state);

private:
    void drawCaps(QPainter &painter, const QRectF &frame, EndCapState state) const;
    static void drawIcon(QPainter &painter, const QRectF &frame, const EndCapFace &face);
    static void drawTitle(QPainter &painter, const QRectF &frame, const EndCapFace &face);

    KWEndCapImages m_images;
};
