/*
 * Hands the button's state to its cell, which does the drawing, and works out the room the face
 * needs; the setters store a value and ask for a repaint.
 */
#include "widgets/buttons/KWEndCapButton.h"

#include "widgets/buttons/EndCapSizeHint.h"

#include <QPainter>

#include <cmath>

KWEndCapButton::KWEndCapButton(QWidget *parent)
    : QPushButton(parent)
{
}

void KWEndCapButton::setAlternateImage(const QImage &image)
{
    m_alternateImage = image;
    update();
}

void KWEndCapButton::setAlternateTitle(const QString &title)
{
    m_alternateTitle = title;
    update();
}

void KWEndCapButton::setTitleAlignment(Qt::Alignment alignment)
{
    m_titleAlignment = alignment;
    update();
}

QSize KWEndCapButton::sizeHint() const
{
    const QString longer = m_alternateTitle.size() > text().size() ? m_alternateTitle : text();
    const QSize titled = endCapSizeHint(cell().capsSize(), font(), longer);
    // A picture keeps the same room from the sides as a title.
    const int pictureWidth = int(std::ceil(image().deviceIndependentSize().width() + 2 * KWEndCapButtonCell::TitleInset));
    // A null picture must not count, since the two insets alone would make it 24 wide; one 40 wide
    // asks for 40 + 24 = 64.
    return {qMax(titled.width(), image().isNull() ? 0 : pictureWidth), titled.height()};
}

void KWEndCapButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    cell().drawWithFrame(painter, rect(), cell().faceFor(*this));
}
