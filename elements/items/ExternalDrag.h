#pragma once

#include "graphics/SpacePoint.h"

#include <QVariant>

// What the page view drags over an element, by the codes it gives; the grids
// take more.
enum class DragObjectType {
    ImageFilePath = 1,
};

// A drag from outside as the page view hands it to the element under the
// pointer: what is dragged, of which kind, where the pointer is on the page
// and the keys held.
struct ExternalDrag
{
    QVariant object;
    DragObjectType type;
    PagePoint location;
    Qt::KeyboardModifiers modifiers;
};
