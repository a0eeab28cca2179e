#pragma once

#include "grids/text/LayoutCache.h"
#include "grids/text/TextContainer.h"
#include "grids/text/TextLayoutManager.h"
#include "platform/text/AttributedString.h"

#include <QFont>
#include <QRectF>
#include <QSizeF>

class QPainter;

// Measures and draws styled text in a plain rectangle, as the text system
// lays text out in a rectangular container: lines wrapped at words, inset by
// the default line fragment padding at either end, and only whole lines that
// fit the rectangle's height. A grid's title band uses it.
//
// One shared instance, on the thread that draws the pages; like the event
// title display it keeps its layouts for the calls that follow.
class CalendarElementTitleDisplay
{
public:
    static CalendarElementTitleDisplay &sharedCalendarElementTitleDisplay();
    Q_DISABLE_COPY_MOVE(CalendarElementTitleDisplay)

    // The size of what the text takes in `rect`, paddings included.
    QSizeF sizeOfAttributedString(const AttributedString &string, const QRectF &rect);
    // Draws the lines that fit, from the rectangle's top left corner, each
    // inset by `lineFragmentPadding` at either end (a day name's cell, a
    // string drawn in a rectangle, has none).
    void drawAttributedString(QPainter &painter, const AttributedString &string, const QRectF &rect,
                              qreal lineFragmentPadding = TextContainer::DefaultLineFragmentPadding);
    // Whether all of the last text fitted.
    bool heldAllText() const { return m_heldAllText; }
    // The font of text that names none.
    static QFont defaultFont();

    struct LayoutKey
    {
        AttributedString string;
        QSizeF size;
        qreal lineFragmentPadding;
        bool operator==(const LayoutKey &) const = default;
    };

private:
    CalendarElementTitleDisplay();
    std::shared_ptr<const TextLayoutManager> layoutOf(const LayoutKey &key);

    LayoutCache<LayoutKey, TextLayoutManager> m_layouts;
    bool m_heldAllText = false;
};

size_t qHash(const CalendarElementTitleDisplay::LayoutKey &key, size_t seed = 0);
