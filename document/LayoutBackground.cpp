#include "document/LayoutBackground.h"

#include "document/CalendarLayout.h"
#include "elements/drawing/CalendarImagePainter.h"
#include "graphics/ColorAdditions.h"
#include "graphics/GradientFill.h"
#include "model/CalendarImage.h"

#include <QPainter>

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
    if (CalendarImage *picture = m_layout.backgroundImage())
        CalendarImagePainter(*picture).drawImageInRect(painter, pageRect);
    if (m_handlingExternalDrag) {
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.fillRect(pageRect, dropTargetHighlightColor());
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
