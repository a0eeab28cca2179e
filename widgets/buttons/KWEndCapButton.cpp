#include "widgets/buttons/KWEndCapButton.h"

#include "widgets/buttons/EndCapSizeHint.h"

#include <QPainter>

KWEndCapButton::KWEndCapButton(QWidget *parent)
    : QPushButton(parent)
{
}

void KWEndCapButton::setCapImageName(const QString &name)
{
    m_cell.setCapImageName(name);
    updateGeometry();
    update();
}

void KWEndCapButton::setImage(const QImage &image)
{
    m_image = image;
    update();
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
    return endCapSizeHint(m_cell.capsSize(), font(), longer);
}

void KWEndCapButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_cell.drawWithFrame(painter, rect(), m_cell.faceFor(*this));
}
