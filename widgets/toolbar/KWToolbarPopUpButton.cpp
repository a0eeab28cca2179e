/*
 * Puts a KWToolbarPopUpButtonCell inside a push button. The setters change the cell and then
 * schedule a repaint, and painting hands the cell the whole widget rectangle with the button's
 * pressed state.
 */
#include "widgets/toolbar/KWToolbarPopUpButton.h"

#include <QPainter>

KWToolbarPopUpButton::KWToolbarPopUpButton(QWidget *parent)
    : QPushButton(parent)
{
    setFlat(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void KWToolbarPopUpButton::setPopUpImage(const QImage &image)
{
    m_cell.setPopUpImage(image);
    update();
}

void KWToolbarPopUpButton::setAlternatePopUpImage(const QImage &image)
{
    m_cell.setAlternatePopUpImage(image);
    update();
}

void KWToolbarPopUpButton::setDrawPopUpArrow(bool draws)
{
    m_cell.setDrawPopUpArrow(draws);
    update();
}

QSize KWToolbarPopUpButton::sizeHint() const
{
    return {KWToolbarPopUpButtonCell::RegularImageSize, KWToolbarPopUpButtonCell::RegularImageSize};
}

void KWToolbarPopUpButton::paintEvent(QPaintEvent *)
{
    // QPushButton's own painting is not called, so its text and icon never appear.
    QPainter painter(this);
    m_cell.drawWithFrame(painter, rect(), isDown() ? PopUpButtonLook::Pressed : PopUpButtonLook::Normal);
}
