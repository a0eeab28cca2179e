#include "widgets/buttons/KWEndCapPopUpButton.h"

#include "widgets/buttons/EndCapSizeHint.h"

#include <QPainter>

KWEndCapPopUpButton::KWEndCapPopUpButton(QWidget *parent)
    : QComboBox(parent)
{
}

void KWEndCapPopUpButton::setCapImageName(const QString &name)
{
    m_cell.setCapImageName(name);
    updateGeometry();
    update();
}

void KWEndCapPopUpButton::setImage(const QImage &image)
{
    m_image = image;
    update();
}

void KWEndCapPopUpButton::showPopup()
{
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
    const QSize hint = endCapSizeHint(m_cell.capsSize(), font(), widest);
    return {hint.width() + int(m_cell.rightCapImage(EndCapState::Normal).width()), hint.height()};
}

void KWEndCapPopUpButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_cell.drawWithFrame(painter, rect(), m_cell.faceFor(*this));
}
