#include "elements/items/LayoutDrawingState.h"

#include "elements/ElementsLogging.h"

void LayoutDrawingState::setDrawingToTemplate(bool drawing, float scale)
{
    m_drawingToTemplate = drawing;
    m_specialScaleAmount = scale;
}

void LayoutDrawingState::setDrawingToWeb(bool drawing, float scale)
{
    m_drawingToWeb = drawing;
    m_specialScaleAmount = scale;
}

float LayoutDrawingState::finalScalingAmount(double scale) const
{
    if (m_drawingToTemplate || m_drawingToWeb)
        return m_specialScaleAmount;
    return float(scale / 100);
}

void LayoutDrawingState::toggleShadowDrawing()
{
    m_drawShadows = !m_drawShadows;
    qCInfo(elementsLog, "CalendarLayout::toggleShadowDrawing: flag is now: %d", int(m_drawShadows));
}
