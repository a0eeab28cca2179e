#pragma once

#include "grids/mouse/DragThreshold.h"
#include "grids/mouse/GridDrag.h"

#include <QList>
#include <QRectF>

#include <functional>
#include <memory>

class DisplayItem;
class ElementLayoutServices;
class GridDragDriver;

// The selected elements dragged across the page by their bodies, from the
// press to the release. Nothing moves until the pointer has left the press
// by the drag threshold; from then on every step moves each element by what
// the pointer travelled since the press less what the elements moved so far
// (elements stand on whole or half points, so rounding never adds up). The
// pointer is held on the
// page (so the elements stop following it past an edge) unless Control
// (Meta) is held. With a single element its new place is read out. A press
// that never became a move is a click: `click` runs at the release.
class SelectionMoveDrag : public GridDrag
{
public:
    struct Press
    {
        PagePoint point;
        // The page, in its own points.
        QRectF pageBounds;
        const ElementLayoutServices *layout = nullptr;
    };

    SelectionMoveDrag(const QList<DisplayItem *> &items, const Press &press, const GridDragDriver &driver,
                      std::function<void()> click);

    void dragTo(const PagePoint &pagePoint, DragInfoTip &tip) override;
    void released(Qt::KeyboardModifiers modifiers) override;
    bool isMoving() const { return m_threshold.passed(); }

private:
    PagePoint heldOnPage(const PagePoint &point) const;

    QList<std::shared_ptr<DisplayItem>> m_items;
    QRectF m_pageBounds;
    PageDragThreshold m_threshold;
    PagePoint m_press;
    // Where the first element stood at the press.
    QPointF m_start;
    const GridDragDriver &m_driver;
    std::function<void()> m_click;
};
