/*
 * Slides a day's picture by adding pointer movements to its offsets. The stored last point links
 * the steps, so every dragTo must update it, and the picture keeps its distance from the pointer.
 */
#include "grids/mouse/DayPictureDrag.h"

#include "elements/items/DragInfoTip.h"
#include "elements/items/UndoableEdit.h"
#include "grids/Grid.h"
#include "model/CalendarImage.h"
#include "model/ModelConstants.h"
#include "platform/strings/LocalizedString.h"
#include "platform/strings/StringFormat.h"

DayPictureDrag::DayPictureDrag(Grid &grid, CalendarImage &picture, const GridPoint &pressPoint)
    : m_grid(std::static_pointer_cast<Grid>(grid.shared_from_this()))
    , m_picture(std::static_pointer_cast<CalendarImage>(picture.shared_from_this()))
    , m_lastPoint(pressPoint)
{
}

void DayPictureDrag::dragTo(const PagePoint &pagePoint, DragInfoTip &tip)
{
    const GridPoint point = m_grid->convertPointFromLayout(pagePoint);
    const QPointF moved = point - m_lastPoint;
    // Pressed at x = 100 and then moved to 103 and 108, the steps add 3 and 5, not 3 and 8.
    m_lastPoint = point;
    {
        // Held still, it writes nothing and leaves no empty undo step.
        const UndoableEdit step(*m_picture, "ChangeImagePlacementActionName");
        if (moved.x() != 0)
            m_picture->setXOffset(m_picture->xOffset() + float(moved.x()));
        if (moved.y() != 0)
            m_picture->setYOffset(m_picture->yOffset() + float(moved.y()));
    }
    // The conversion to int drops the fraction: 12.7 reads as 12 and -0.6 as 0. The picture keeps
    // its fractional offset.
    tip.setInfoString(stringWithFormat(localizedString(QStringLiteral("InfoPointIntegerFormatString"), OVStringsTable),
                                       {int(m_picture->xOffset()), int(m_picture->yOffset())}));
    m_grid->needsDisplay();
}
