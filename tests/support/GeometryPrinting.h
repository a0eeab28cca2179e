/*
 * Prints geometry for GoogleTest, which finds these overloads by argument-dependent lookup, so
 * they must stay in the namespace of their types.
 */
#pragma once

#include "graphics/SpacePoint.h"

#include <QRectF>
#include <QSizeF>

#include <ostream>

// Lets failing expectations show rectangles, sizes and points readably.
inline void PrintTo(const QRectF &rect, std::ostream *out)
{
    *out << "(" << rect.x() << ", " << rect.y() << ", " << rect.width() << ", " << rect.height() << ")";
}

inline void PrintTo(const QRect &rect, std::ostream *out)
{
    // The conversion selects the QRectF overload; passing rect itself would call this function
    // again without end.
    PrintTo(QRectF(rect), out);
}

inline void PrintTo(const QSizeF &size, std::ostream *out)
{
    *out << size.width() << " x " << size.height();
}

template<class Space>
void PrintTo(const SpacePoint<Space> &point, std::ostream *out)
{
    *out << "(" << point.x() << ", " << point.y() << ")";
}
