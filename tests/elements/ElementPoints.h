#pragma once

#include "elements/items/DisplayItem.h"
#include "graphics/PlaneGeometry.h"

#include <gtest/gtest.h>

// Points of the page compared to a thousandth of a point: turned points go
// through sines and cosines.
inline void expectPoint(const QPointF &actual, const QPointF &expected)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-3);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-3);
}

inline void expectPoints(const HandlePoints &actual, const HandlePoints &expected)
{
    for (size_t i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        expectPoint(actual[i], expected[i]);
    }
}

inline void expectRect(const QRectF &actual, const QRectF &expected)
{
    expectPoint(actual.topLeft(), expected.topLeft());
    expectPoint(actual.bottomRight(), expected.bottomRight());
}

// Puts the element's unrotated corners on `rect`, left and right kept as
// given so that a mirrored element can be made.
inline void setCorners(DisplayItem &item, const QRectF &rect)
{
    ElementGeometry &geometry = item.geometry();
    geometry.setBasePoint(rect.topLeft(), 0);
    geometry.setBasePoint(rect.topRight(), 2);
    geometry.setBasePoint(rect.bottomRight(), 4);
    geometry.setBasePoint(rect.bottomLeft(), 6);
}
