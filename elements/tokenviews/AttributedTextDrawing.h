#pragma once

#include "platform/text/AttributedString.h"

#include <QRectF>

class QPainter;

// Styled text drawn on a page as the token text views lay it out, but in
// points whatever the painter's device: wrapped to the rectangle's width,
// each paragraph aligned by its style, clipped to the rectangle. Token
// markers take no room.
void drawAttributedStringInRect(QPainter &painter, const AttributedString &text, const QRectF &rect);
// On one line per paragraph from `origin`, the top left corner, unclipped.
void drawAttributedStringAtPoint(QPainter &painter, const AttributedString &text, const QPointF &origin);
