/*
 * Hands all drawing to the cell: opening and closing the list flips a flag and asks for a repaint,
 * and each repaint has the cell build a face from the button's current state, then draws it over
 * the whole rectangle.
 */
#include "widgets/buttons/KWEndCapPopUpButton.h"

#include "widgets/buttons/EndCapSizeHint.h"

#include <QPainter>

KWEndCapPopUpButton::KWEndCapPopUpButton(QWidget *parent)
    : QComboBox(parent)
{
}

void KWEndCapPopUpButton::showPopup()
{
    // Set before the base call, so the state is already pressed while the list is opening.
    m_poppedUp = true;
    update();
    QComboBox::showPopup();
}

void KWEndCapPopUpButton::hidePopup()
{
    QComboBox::hidePopup();
    m_poppedUp = false;
    update();
}

QSize KWEndCapPopUpButton::sizeHint() const
{
    QString widest;
    for (int index = 0; index < count(); ++index) {
        if (itemText(index).size() > widest.size())
            widest = itemText(index);
    }
    // The right cap carries the arrow, so the title keeps clear of it too.
    const QSize hint = endCapSizeHint(cell().capsSize(), font(), widest);
    return {hint.width() + int(cell().rightCapImage(EndCapState::Normal).deviceIndependentSize().width()), hint.height()};
}

void KWEndCapPopUpButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    cell().drawWithFrame(painter, rect(), cell().faceFor(*this));
}
