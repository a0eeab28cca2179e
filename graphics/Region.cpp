#include "graphics/Region.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cmath>

namespace {

bool hasArea(const QRectF &rect)
{
    return std::isfinite(rect.x()) && std::isfinite(rect.y()) && std::isfinite(rect.width())
        && std::isfinite(rect.height()) && rect.width() > 0 && rect.height() > 0;
}

// The distinct values, sorted.
template<typename Container>
void sortDistinct(Container &values)
{
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
}

} // namespace

Region::Region(const QRectF &rect)
{
    if (hasArea(rect))
        m_bands.append({rect.top(), rect.bottom(), {{rect.left(), rect.right()}}});
}

Region Region::fromRects(const QList<QRectF> &rects)
{
    QList<QRectF> solid;
    QVarLengthArray<qreal, 64> edges;
    for (const QRectF &rect : rects) {
        if (!hasArea(rect))
            continue;
        solid.append(rect);
        edges.append(rect.top());
        edges.append(rect.bottom());
    }
    sortDistinct(edges);
    Region region;
    for (qsizetype i = 0; i + 1 < edges.size(); ++i) {
        const qreal top = edges[i];
        const qreal bottom = edges[i + 1];
        Spans spans;
        for (const QRectF &rect : solid) {
            if (rect.top() <= top && rect.bottom() >= bottom)
                spans.append({rect.left(), rect.right()});
        }
        std::sort(spans.begin(), spans.end(), [](const Span &a, const Span &b) { return a.left < b.left; });
        Spans merged;
        for (const Span &span : spans) {
            if (!merged.isEmpty() && span.left <= merged.last().right)
                merged.last().right = std::max(merged.last().right, span.right);
            else
                merged.append(span);
        }
        region.appendBand(top, bottom, std::move(merged));
    }
    return region;
}

Region Region::fromRegion(const QRegion &region)
{
    QList<QRectF> rects;
    rects.reserve(region.rectCount());
    for (const QRect &rect : region)
        rects.append(QRectF(rect));
    return fromRects(rects);
}

bool Region::isRectangular() const
{
    return m_bands.size() == 1 && m_bands.first().spans.size() == 1;
}

QRectF Region::bounds() const
{
    if (isEmpty())
        return {};
    qreal left = m_bands.first().spans.first().left;
    qreal right = m_bands.first().spans.last().right;
    for (const Band &band : m_bands) {
        left = std::min(left, band.spans.first().left);
        right = std::max(right, band.spans.last().right);
    }
    return QRectF(QPointF(left, m_bands.first().top), QPointF(right, m_bands.last().bottom));
}

bool Region::contains(const QPointF &point) const
{
    const auto band = std::upper_bound(m_bands.begin(), m_bands.end(), point.y(),
                                       [](qreal y, const Band &b) { return y < b.bottom; });
    if (band == m_bands.end() || point.y() < band->top)
        return false;
    const auto span = std::upper_bound(band->spans.begin(), band->spans.end(), point.x(),
                                       [](qreal x, const Span &s) { return x < s.right; });
    return span != band->spans.end() && point.x() >= span->left;
}

bool Region::contains(const QRectF &rect) const
{
    if (!hasArea(rect))
        return false;
    // The bands from the rectangle's top down must follow each other without
    // a gap, each with one span across the rectangle's width.
    auto band = std::upper_bound(m_bands.begin(), m_bands.end(), rect.top(),
                                 [](qreal y, const Band &b) { return y < b.bottom; });
    if (band == m_bands.end() || band->top > rect.top())
        return false;
    for (;; ++band) {
        const bool spansWidth = std::any_of(band->spans.begin(), band->spans.end(), [&](const Span &s) {
            return s.left <= rect.left() && s.right >= rect.right();
        });
        if (!spansWidth)
            return false;
        if (band->bottom >= rect.bottom())
            return true;
        const auto next = band + 1;
        if (next == m_bands.end() || next->top != band->bottom)
            return false;
    }
}

QRectF Region::boundsWithin(const QRectF &rect) const
{
    if (!hasArea(rect))
        return {};
    qreal left = rect.right(), right = rect.left(), top = rect.bottom(), bottom = rect.top();
    auto band = std::upper_bound(m_bands.begin(), m_bands.end(), rect.top(),
                                 [](qreal y, const Band &b) { return y < b.bottom; });
    for (; band != m_bands.end() && band->top < rect.bottom(); ++band) {
        for (const Span &span : band->spans) {
            if (span.right <= rect.left() || span.left >= rect.right())
                continue;
            left = std::min(left, std::max(span.left, rect.left()));
            right = std::max(right, std::min(span.right, rect.right()));
            top = std::min(top, std::max(band->top, rect.top()));
            bottom = std::max(bottom, std::min(band->bottom, rect.bottom()));
        }
    }
    if (left >= right)
        return {};
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

QList<QRectF> Region::rectsSpanning(qreal top, qreal bottom) const
{
    if (!(top < bottom) || !std::isfinite(top) || !std::isfinite(bottom))
        return {};
    auto band = std::upper_bound(m_bands.begin(), m_bands.end(), top,
                                 [](qreal y, const Band &b) { return y < b.bottom; });
    if (band == m_bands.end() || band->top > top)
        return {};
    // What every band down to the bottom covers, the bands following each
    // other without a gap.
    Spans covered = band->spans;
    while (band->bottom < bottom && !covered.isEmpty()) {
        const auto next = band + 1;
        if (next == m_bands.end() || next->top != band->bottom)
            return {};
        covered = combinedSpans(covered, next->spans, Operation::Intersection);
        band = next;
    }
    QList<QRectF> rects;
    rects.reserve(covered.size());
    for (const Span &span : covered)
        rects.append(QRectF(QPointF(span.left, top), QPointF(span.right, bottom)));
    return rects;
}

Region Region::united(const Region &other) const
{
    if (other.isEmpty())
        return *this;
    if (isEmpty())
        return other;
    return combined(other, Operation::Union);
}

Region Region::subtracted(const Region &other) const
{
    if (isEmpty() || other.isEmpty())
        return *this;
    return combined(other, Operation::Difference);
}

Region Region::intersected(const Region &other) const
{
    if (isEmpty() || other.isEmpty())
        return {};
    return combined(other, Operation::Intersection);
}

Region Region::translated(const QPointF &offset) const
{
    Region moved = *this;
    for (Band &band : moved.m_bands) {
        band.top += offset.y();
        band.bottom += offset.y();
        for (Span &span : band.spans) {
            span.left += offset.x();
            span.right += offset.x();
        }
    }
    return moved;
}

QList<QRectF> Region::rects() const
{
    QList<QRectF> rects;
    for (const Band &band : m_bands) {
        for (const Span &span : band.spans)
            rects.append(QRectF(QPointF(span.left, band.top), QPointF(span.right, band.bottom)));
    }
    return rects;
}

// One sweep across the edges of both span lists; between two neighbouring
// edges each list either covers the whole stretch or none of it.
Region::Spans Region::combinedSpans(const Spans &first, const Spans &second, Operation operation)
{
    QVarLengthArray<qreal, 32> edges;
    for (const Spans *spans : {&first, &second}) {
        for (const Span &span : *spans) {
            edges.append(span.left);
            edges.append(span.right);
        }
    }
    sortDistinct(edges);
    Spans result;
    qsizetype inFirst = 0, inSecond = 0;
    for (qsizetype i = 0; i + 1 < edges.size(); ++i) {
        const qreal left = edges[i];
        const qreal right = edges[i + 1];
        while (inFirst < first.size() && first[inFirst].right <= left)
            ++inFirst;
        while (inSecond < second.size() && second[inSecond].right <= left)
            ++inSecond;
        const bool a = inFirst < first.size() && first[inFirst].left <= left;
        const bool b = inSecond < second.size() && second[inSecond].left <= left;
        const bool kept = operation == Operation::Union ? a || b
            : operation == Operation::Difference        ? a && !b
                                                        : a && b;
        if (!kept)
            continue;
        if (!result.isEmpty() && result.last().right == left)
            result.last().right = right;
        else
            result.append({left, right});
    }
    return result;
}

// The same sweep over the band edges of both regions.
Region Region::combined(const Region &other, Operation operation) const
{
    QVarLengthArray<qreal, 64> edges;
    for (const Region *region : {this, &other}) {
        for (const Band &band : region->m_bands) {
            edges.append(band.top);
            edges.append(band.bottom);
        }
    }
    sortDistinct(edges);
    static const Spans none;
    const auto spansAt = [](const QList<Band> &bands, qsizetype &index, qreal top) -> const Spans & {
        while (index < bands.size() && bands[index].bottom <= top)
            ++index;
        return index < bands.size() && bands[index].top <= top ? bands[index].spans : none;
    };
    Region result;
    qsizetype inThis = 0, inOther = 0;
    for (qsizetype i = 0; i + 1 < edges.size(); ++i) {
        const qreal top = edges[i];
        const Spans &mine = spansAt(m_bands, inThis, top);
        const Spans &theirs = spansAt(other.m_bands, inOther, top);
        if (mine.isEmpty() && theirs.isEmpty())
            continue;
        result.appendBand(top, edges[i + 1], combinedSpans(mine, theirs, operation));
    }
    return result;
}

void Region::appendBand(qreal top, qreal bottom, Spans spans)
{
    if (spans.isEmpty())
        return;
    if (!m_bands.isEmpty() && m_bands.last().bottom == top && m_bands.last().spans == spans) {
        m_bands.last().bottom = bottom;
        return;
    }
    m_bands.append({top, bottom, std::move(spans)});
}
