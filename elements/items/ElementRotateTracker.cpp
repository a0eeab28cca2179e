#include "elements/items/ElementRotateTracker.h"

#include "elements/ElementsLogging.h"
#include "elements/items/DisplayItem.h"
#include "elements/items/DragInfoTip.h"
#include "elements/items/RotationRectifier.h"
#include "model/ModelConstants.h"
#include "platform/keyboard/KeyModifiers.h"
#include "platform/strings/LocalizedString.h"
#include "platform/strings/StringFormat.h"

#include <QtMath>

#include <cmath>

namespace {

// The direction of `point` seen from `center`, in degrees.
qreal directionFrom(const QPointF &center, const QPointF &point)
{
    return qRadiansToDegrees(std::atan2(point.y() - center.y(), point.x() - center.x()));
}

} // namespace

ElementRotateTracker::ElementRotateTracker(DisplayItem &item, int handle)
    : m_item(std::static_pointer_cast<DisplayItem>(item.shared_from_this()))
    , m_handle(handle >= 0 && handle < 8 ? handle : -1)
{
    if (m_handle < 0) {
        qCWarning(elementsLog, "ElementRotateTracker: invalid handle %i; nothing is turned", handle);
        return;
    }
    m_item->dragState().m_rotateControlHandle = m_handle;
}

ElementRotateTracker::~ElementRotateTracker()
{
    if (m_handle < 0)
        return;
    m_item->dragState().m_rotateControlHandle = -1;
    m_item->needsDisplay();
}

float ElementRotateTracker::rotateWithPoint(const QPointF &mouse, quint32 keyModifiers, DragInfoTip *tip)
{
    if (m_handle < 0)
        return m_item->rotation();
    const ElementGeometry &geometry = m_item->geometry();
    const QPointF center = geometry.centerPoint();
    const qreal swept = directionFrom(center, mouse) - directionFrom(center, geometry.visPoints()[size_t(m_handle)]);
    float angle = float(m_item->rotation() + swept);
    if (angle < 0)
        angle += 360;
    else if (angle > 360)
        angle -= 360;
    if (keyModifiers & ShiftKeyModifier)
        angle = snappedToEighth(angle);
    {
        const UndoableEdit edit = m_item->undoableEdit("RotateSelectionActionName");
        m_item->setRotation(angle);
    }
    if (tip)
        showAngle(*tip);
    return angle;
}

void ElementRotateTracker::showAngle(DragInfoTip &tip) const
{
    tip.setInfoString(stringWithFormat(localizedString(QStringLiteral("InfoDisplayItemRotateFormatString"), OVStringsTable),
                                       {double(rectifiedRotation(m_item->rotation()))}));
}

float ElementRotateTracker::snappedToEighth(float degrees)
{
    if (degrees <= 22.5f || degrees > 337.5f)
        return 0;
    return 45 * std::ceil((degrees - 22.5f) / 45);
}
