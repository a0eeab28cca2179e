#pragma once

#include <QPointF>
#include <QVariant>

#include <optional>

class DisplayItem;
template<class Entity, class T>
class ComputedAttribute;

// Where an element stands and how large it is, as the inspectors and the
// page's autoresizing see it: x, y and the centre measured on the turned
// outline (x and y floored), width and height on the unrotated rectangle.
// None of them is stored: reading works them out from the base points and
// setting moves the points, each coordinate landing on a half point.
//
// The setters of x, y, width and height are one undo step each, which puts
// the old value back through the element's own setter; the centre setters
// record the step of x or y. While the element registers no undo of its own
// (suppressed, or reading its dictionary form) the point changes are left to
// the store's own tracking.
class ElementPlacement
{
public:
    explicit ElementPlacement(DisplayItem &item);

    float x() const;
    float y() const;
    // Width and height never fall below 1: a resize stops one point short of
    // the opposite side.
    float width() const;
    float height() const;
    float centerX() const;
    float centerY() const;

    void setX(float x);
    void setY(float y);
    // Floored and at least 1; the smaller side stays where it is, so a
    // mirrored element keeps its right (or bottom) side.
    void setWidth(float width);
    void setHeight(float height);
    void setCenterX(float x);
    void setCenterY(float y);
    // The whole element moved by `delta` as one undo step named as a drag;
    // its drawing cache is kept, since a move changes nothing it shows.
    void offset(const QPointF &delta);

    // The value of one of the keys above, for bindings; nothing for another key.
    std::optional<QVariant> valueForKey(const QString &key) const;

private:
    using PlacementKey = ComputedAttribute<DisplayItem, float>;

    void moveTo(const PlacementKey &row, Qt::Orientation axis, float position);
    void setExtent(const PlacementKey &row, Qt::Orientation axis, float length);

    DisplayItem &m_item;
};
