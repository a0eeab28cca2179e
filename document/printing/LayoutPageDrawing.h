#pragma once

#include "elements/drawing/ElementDrawingCache.h"

class CalendarLayout;
class QPainter;
class QRectF;

// The layout's current page as output shows it, in page points: the
// background, then each element of the page through its drawing cache,
// bottom first, unselected. `rect` is the part of the page wanted.
void drawLayoutPage(CalendarLayout &layout, QPainter &painter, const QRectF &rect, ElementDrawingCache::Output output);
