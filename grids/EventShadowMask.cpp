#include "grids/EventShadowMask.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

// About a day cell's width: an event's reach meets a handful of tiles.
constexpr qreal TileSide = 64;
// Rectangles beyond this many tiles a side are filed by their corners'
// tiles only; nothing on a page comes near it.
constexpr int MostTilesASide = 256;

} // namespace

template<class Visit>
void EventShadowMask::forEachTile(const QRectF &rect, Visit visit)
{
    if (!rect.isValid() || !std::isfinite(rect.left()) || !std::isfinite(rect.right()) || !std::isfinite(rect.top())
        || !std::isfinite(rect.bottom()))
        return;
    const auto tile = [](qreal coordinate) { return int(std::floor(coordinate / TileSide)); };
    const int left = tile(rect.left());
    const int top = tile(rect.top());
    const int right = std::min(tile(rect.right()), left + MostTilesASide);
    const int bottom = std::min(tile(rect.bottom()), top + MostTilesASide);
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            visit(QPoint(x, y));
}

void EventShadowMask::add(const QPainterPath &outline)
{
    const QRectF bounds = outline.boundingRect();
    if (bounds.isEmpty())
        return;
    const qsizetype index = m_outlines.size();
    m_outlines.append({outline, bounds});
    forEachTile(bounds, [&](const QPoint &tile) { m_outlinesByTile[tile].append(index); });
}

QPainterPath EventShadowMask::clipWithin(const QRectF &area) const
{
    QList<qsizetype> meeting;
    QSet<qsizetype> seen;
    forEachTile(area, [&](const QPoint &tile) {
        const auto found = m_outlinesByTile.constFind(tile);
        if (found == m_outlinesByTile.constEnd())
            return;
        for (const qsizetype index : *found)
            if (!seen.contains(index) && m_outlines.at(index).bounds.intersects(area)) {
                seen.insert(index);
                meeting.append(index);
            }
    });
    if (meeting.isEmpty())
        return {};
    // In drawing order, so the clip is the same whichever tile found them.
    std::sort(meeting.begin(), meeting.end());
    QPainterPath clip;
    clip.setFillRule(Qt::OddEvenFill);
    clip.addRect(area);
    for (const qsizetype index : meeting)
        clip.addPath(m_outlines.at(index).path);
    return clip;
}
