#pragma once

#include "elements/tokens/KWTokenTextAttachment.h"

#include <QHash>
#include <QPointF>
#include <QRectF>

// Where a token text view last drew each lozenge (in document coordinates,
// cut to what was visible) and which one the mouse is over. Lozenges are
// told apart by their attachment, so two lozenges of one token are two
// cells. A cell records itself each time it is drawn; the view forgets them
// all whenever they may have moved (scrolling, resizing, editing, hiding).
class TokenCellTracking
{
public:
    using Cell = const KWTokenTextAttachment *;

    // Records the cell's drawn frame cut to `visible`; a cell not visible at
    // all is forgotten.
    void setTrackingRect(const QRectF &frame, const QRectF &visible, Cell cell, int position);
    // Empty when the cell is not tracked.
    QRectF trackingRectForCell(Cell cell) const;
    // The whole frame the cell was drawn in, and its character's position.
    QRectF frameForCell(Cell cell) const;
    int positionOfCell(Cell cell) const;
    // The tracked cell under a point; null when none.
    Cell cellAt(const QPointF &point) const;
    QList<Cell> cells() const { return m_entries.keys(); }

    bool isMouseInCell(Cell cell) const;
    // Answers whether the state changed. Untracked cells have no state.
    bool setMouseIn(bool inside, Cell cell);
    void resetAllMouseInStates();

    void removeTrackingRectForTokenCell(Cell cell) { m_entries.remove(cell); }
    void resetTokenCellTrackingRects() { m_entries.clear(); }

private:
    struct Entry
    {
        QRectF frame;
        QRectF rect;
        int position = 0;
        bool inside = false;
    };
    QHash<Cell, Entry> m_entries;
};
