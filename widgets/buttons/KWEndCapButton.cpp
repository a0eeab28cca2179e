#include "widgets/buttons/KWEndCapButton.h"

#include "widgets/buttons/EndCapSizeHint.h"

#include <QPainter>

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
    return endCapSizeHint(cell().capsSize(), font(), longer);
}

void KWEndCapButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    cell().drawWithFrame(painter, rect(), cell().faceFor(*this));
}
