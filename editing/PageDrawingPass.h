#pragma once

#include <QColor>
#include <QList>
#include <QRectF>
#include <QSet>

class CalendarLayout;
class DisplayItem;
class QPainter;

// One drawing pass of a page on the screen, in page points on a painter
// that already applies the zoom: white and, where the page's background
// lets it show through, the backstop; the layout's background; then each
// element that meets the update rectangle, bottom first, through its drawing
// cache, given only its part. A selected element that shows neither fill nor
// frame gets a one-pixel frame in the highlight colour first.
class PageDrawingPass
{
public:
    struct Look
    {
        QColor backstopColor;
        QColor highlightColor;
        // View pixels per page point, for lines one pixel wide.
        double zoom = 1;
    };

    PageDrawingPass(CalendarLayout &layout, const QList<DisplayItem *> &items,
                    const QSet<const DisplayItem *> &selected, const Look &look);

    void draw(QPainter &painter, const QRectF &updateRect) const;

private:
    void drawElement(QPainter &painter, DisplayItem &item, const QRectF &updateRect) const;

    CalendarLayout &m_layout;
    const QList<DisplayItem *> &m_items;
    const QSet<const DisplayItem *> &m_selected;
    Look m_look;
};
