#include "GridDisplayRecord.h"

void GridDisplayRecord::addDisplayedEvent(const Event *event)
{
    if (!event)
        return;
    int &count = m_eventCounts[event];
    if (count++ == 0)
        m_eventOrder.append(event);
}

void GridDisplayRecord::addDisplayedEvent(const Event *event, const QPainterPath &outline)
{
    if (!event)
        return;
    addDisplayedEvent(event);
    m_eventPaths[event].append(outline);
}

void GridDisplayRecord::resetDisplayedEvents()
{
    m_eventCounts.clear();
    m_eventOrder.clear();
    m_eventPaths.clear();
}

void GridDisplayRecord::setDisplayRect(const DayLayout *layout, const QRectF &rect)
{
    if (!layout)
        return;
    if (rect == QRectF())
        m_layoutRects.remove(layout);
    else
        m_layoutRects.insert(layout, rect);
}

std::optional<QRectF> GridDisplayRecord::displayRect(const DayLayout *layout) const
{
    const auto found = m_layoutRects.constFind(layout);
    if (found == m_layoutRects.constEnd())
        return std::nullopt;
    return *found;
}

void GridDisplayRecord::addDisplayedStyle(GridCellKind kind, const DisplayStyle *style)
{
    if (style)
        ++m_styles[size_t(kind)][style];
}

void GridDisplayRecord::clearDisplayedStyles()
{
    for (auto &styles : m_styles)
        styles.clear();
}

void GridDisplayRecord::offset(qreal dx, qreal dy, CellRects cellRects)
{
    if (cellRects == CellRects::Move)
        for (QRectF &rect : m_layoutRects)
            rect.translate(dx, dy);
    for (QList<QPainterPath> &paths : m_eventPaths)
        for (QPainterPath &path : paths)
            path.translate(dx, dy);
}
