#include "elements/tokenviews/TokenCellTracking.h"

void TokenCellTracking::setTrackingRect(const QRectF &frame, const QRectF &visible, Cell cell, int position)
{
    const QRectF rect = frame.intersected(visible);
    if (rect.width() <= 0 || rect.height() <= 0) {
        m_entries.remove(cell);
        return;
    }
    Entry &entry = m_entries[cell];
    entry.frame = frame;
    entry.rect = rect;
    entry.position = position;
}

QRectF TokenCellTracking::trackingRectForCell(Cell cell) const
{
    return m_entries.value(cell).rect;
}

QRectF TokenCellTracking::frameForCell(Cell cell) const
{
    return m_entries.value(cell).frame;
}

int TokenCellTracking::positionOfCell(Cell cell) const
{
    return m_entries.value(cell).position;
}

TokenCellTracking::Cell TokenCellTracking::cellAt(const QPointF &point) const
{
    for (auto it = m_entries.constBegin(); it != m_entries.constEnd(); ++it) {
        if (it->rect.contains(point))
            return it.key();
    }
    return nullptr;
}

bool TokenCellTracking::isMouseInCell(Cell cell) const
{
    return m_entries.value(cell).inside;
}

bool TokenCellTracking::setMouseIn(bool inside, Cell cell)
{
    const auto it = m_entries.find(cell);
    if (it == m_entries.end() || it->inside == inside)
        return false;
    it->inside = inside;
    return true;
}

void TokenCellTracking::resetAllMouseInStates()
{
    for (Entry &entry : m_entries)
        entry.inside = false;
}
