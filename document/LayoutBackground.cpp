#include "document/LayoutBackground.h"

#include "document/CalendarLayout.h"
#include "graphics/GradientFill.h"
#include "model/CalendarImage.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

LayoutBackground::LayoutBackground(CalendarLayout &layout)
    : m_layout(layout)
{
}

void LayoutBackground::draw(QPainter &painter, const QRectF &pageRect, const QRectF &updateRect) const
{
    painter.save();
    switch (m_layout.backgroundColorMode()) {
    case NoColor:
        break;
    case GradientColor:
        fillGradientInRect(painter, pageRect, 0, m_layout.backgroundColor(), m_layout.backgroundEndColor(),
                           m_layout.backgroundColorAngle(), pageRect);
        break;
    default:
        painter.fillRect(updateRect & pageRect, m_layout.backgroundColor());
        break;
    }
    if (const CalendarImage *picture = m_layout.backgroundImage()) {
        const QImage image = picture->image();
        if (!image.isNull()) {
            painter.setOpacity(picture->alpha());
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(pageRect, image);
            painter.setOpacity(1);
        }
    }
    if (m_handlingExternalDrag) {
        QColor tint = QGuiApplication::palette().color(QPalette::Highlight);
        tint.setAlphaF(0.5f);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.fillRect(pageRect, tint);
    }
    painter.restore();
}

bool LayoutBackground::needsBackStopToDraw() const
{
    switch (m_layout.backgroundColorMode()) {
    case SolidColor:
        return m_layout.backgroundColor().alphaF() != 1.0f;
    case GradientColor:
        return m_layout.backgroundColor().alphaF() != 1.0f || m_layout.backgroundEndColor().alphaF() != 1.0f;
    default:
        return true;
    }
}

void LayoutBackground::setHandlingExternalDrag(bool handling)
{
    m_handlingExternalDrag = handling;
    m_layout.needsDisplay();
}

void LayoutBackground::dragEntered()
{
    setHandlingExternalDrag(true);
}

void LayoutBackground::dragExited()
{
    setHandlingExternalDrag(false);
}

void LayoutBackground::concludeDrag()
{
    setHandlingExternalDrag(false);
}

bool LayoutBackground::performDrag(const QVariant &object, DraggedObjectType type)
{
    const bool takesPicture = type == DraggedFilePath && object.typeId() == QMetaType::QString;
    if (takesPicture)
        m_layout.changePicture(object.toString());
    setHandlingExternalDrag(false);
    return takesPicture;
}
