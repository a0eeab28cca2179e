#include "elements/items/ElementResizeTracker.h"

#include "elements/ElementsLogging.h"
#include "elements/items/DisplayItem.h"
#include "elements/items/DragInfoTip.h"
#include "elements/items/LengthFormatter.h"
#include "model/ModelConstants.h"
#include "platform/strings/LocalizedString.h"
#include "platform/strings/StringFormat.h"

#include <QTransform>

#include <cmath>

namespace {

// One side a handle moves along one axis: the coordinate of point `moved`
// goes to the two points of the side, unless it would meet the coordinate
// of point `opposite`.
struct Side
{
    int moved = -1; // none: the handle leaves this axis alone
    int opposite = -1;
    int first = -1;
    int second = -1;
};

// By handle; the x side is written before the y side.
constexpr Side XSides[8] = {{0, 2, 0, 6}, {}, {2, 0, 2, 4}, {2, 0, 2, 4}, {4, 6, 4, 2}, {}, {6, 4, 6, 0}, {0, 2, 6, 0}};
constexpr Side YSides[8] = {{0, 6, 0, 2}, {0, 6, 0, 2}, {2, 4, 2, 0}, {}, {4, 2, 4, 6}, {4, 2, 4, 6}, {6, 0, 6, 4}, {}};

bool isHandle(int handle)
{
    return handle >= 0 && handle < 8;
}

float resizeHalfPoint(double value)
{
    return float(std::floor(value) + 0.5);
}

} // namespace

ElementResizeTracker::ElementResizeTracker(DisplayItem &item, int handle)
    : m_item(std::static_pointer_cast<DisplayItem>(item.shared_from_this()))
    , m_handle(isHandle(handle) ? handle : -1)
{
    if (m_handle < 0) {
        qCWarning(elementsLog, "ElementResizeTracker: invalid handle %i; nothing is resized", handle);
        return;
    }
    ElementDragState &state = m_item->dragState();
    state.m_resizeControlHandle = m_handle;
    state.m_resizeLockPoint =
        m_item->geometry().visPoints()[size_t(ElementGeometry::cornerOfHandle(oppositeControlHandle(m_handle)))];
}

ElementResizeTracker::~ElementResizeTracker()
{
    if (m_handle < 0)
        return;
    m_item->dragState().m_resizeControlHandle = -1;
    m_item->needsDisplay();
}

QPointF ElementResizeTracker::resizeWithPoint(const QPointF &mouse, DragInfoTip *tip)
{
    if (m_handle < 0)
        return mouse;
    ElementGeometry &geometry = m_item->geometry();
    const QPointF handle = geometry.visPoints()[size_t(m_handle)];
    const QPointF dragged(std::floor(mouse.x()) + 0.5 - handle.x(), std::floor(mouse.y()) + 0.5 - handle.y());
    const QPointF turnedBack = QTransform().rotate(-m_item->rotation()).map(dragged);
    const QPointF delta(std::round(turnedBack.x()), std::round(turnedBack.y()));
    {
        const UndoableEdit edit = m_item->undoableEdit("ResizeSelectionActionName");
        {
            const NestingCounter::Scope noMiddles = geometry.suppressingMiddleBasePointGen();
            const NestingCounter::Scope noPoints = geometry.suppressingPointGen();
            const NestingCounter::Scope noPath = geometry.suppressingPathGen();
            moveSides(delta);
        }
        geometry.makeMiddleBasePoints();
        geometry.calcVisPointsRelativeToFixedHandle(oppositeControlHandle(m_handle),
                                                    m_item->dragState().resizeLockPoint(),
                                                    ElementGeometry::PathCreation::Always);
    }
    if (tip)
        showSize(*tip);
    return geometry.visPoints()[size_t(m_handle)];
}

void ElementResizeTracker::moveSides(const QPointF &delta)
{
    ElementGeometry &geometry = m_item->geometry();
    const auto move = [&geometry](const Side &side, qreal distance, float (ElementGeometry::*read)(int) const,
                                  void (ElementGeometry::*write)(float, int)) {
        if (side.moved < 0)
            return;
        const float old = (geometry.*read)(side.moved);
        const float moved = avoidZeroDimension(resizeHalfPoint(old + distance), old, (geometry.*read)(side.opposite));
        (geometry.*write)(moved, side.first);
        (geometry.*write)(moved, side.second);
    };
    move(XSides[m_handle], delta.x(), &ElementGeometry::basePointXf, &ElementGeometry::setBasePointXf);
    move(YSides[m_handle], delta.y(), &ElementGeometry::basePointYf, &ElementGeometry::setBasePointYf);
}

void ElementResizeTracker::showSize(DragInfoTip &tip) const
{
    const LengthFormatter &units = tip.unitsFormatter();
    tip.setInfoString(stringWithFormat(localizedString(QStringLiteral("InfoDisplayItemResizeFormatString"), OVStringsTable),
                                       {units.stringForLength(m_item->width()), units.stringForLength(m_item->height())}));
}

void ElementResizeTracker::resizeXWithControlPoint(DisplayItem &item, int handle, float delta)
{
    resizeBy(item, handle, QPointF(delta, 0));
}

void ElementResizeTracker::resizeYWithControlPoint(DisplayItem &item, int handle, float delta)
{
    resizeBy(item, handle, QPointF(0, delta));
}

void ElementResizeTracker::resizeBy(DisplayItem &item, int handle, const QPointF &delta)
{
    ElementResizeTracker resize(item, handle);
    if (resize.m_handle >= 0)
        resize.resizeWithPoint(item.geometry().visPoints()[size_t(handle)] + delta);
}

int ElementResizeTracker::oppositeControlHandle(int handle)
{
    if (!isHandle(handle)) {
        qCWarning(elementsLog, "DisplayItem::oppositeControlHandle: -- invalid handle: %i", handle);
        return 0;
    }
    return (handle + 4) % 8;
}

float ElementResizeTracker::avoidZeroDimension(float newValue, float priorValue, float oppositeValue)
{
    if (newValue != oppositeValue)
        return newValue;
    return newValue > priorValue ? newValue - 1 : newValue + 1;
}
