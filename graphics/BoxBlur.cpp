#include "graphics/BoxBlur.h"

#include <QList>

#include <cmath>
#include <numeric>

namespace {

// Dividing a window's sum by its width as a multiply and a shift: the sum of
// at most 255 times the width times this factor stays inside 32 bits.
struct Average
{
    explicit Average(int width)
        : factor((65536u + unsigned(width) / 2) / unsigned(width))
    {
    }
    uchar operator()(int sum) const { return uchar((unsigned(sum) * factor + 32768u) >> 16); }
    unsigned factor;
};

// One box pass along each row, through a scratch copy of the row, kept in
// bytes: a copy widened to ints cost as much as the sums.
void horizontalPass(QImage &mask, int halfWidth, QList<uchar> &scratch)
{
    const int count = mask.width();
    const Average average(2 * halfWidth + 1);
    scratch.resize(count);
    // Plain pointers: the list's checked access costs more than the sums.
    uchar *const copy = scratch.data();
    for (int y = 0; y < mask.height(); ++y) {
        uchar *row = mask.scanLine(y);
        std::copy(row, row + count, copy);
        int sum = 0;
        for (int i = 0; i < std::min(halfWidth, count); ++i)
            sum += copy[i];
        for (int i = 0; i < count; ++i) {
            if (i + halfWidth < count)
                sum += copy[i + halfWidth];
            if (i > halfWidth)
                sum -= copy[i - halfWidth - 1];
            row[i] = average(sum);
        }
    }
}

// One box pass down the columns, a row at a time so memory is read in order:
// a running sum per column. Each row is overwritten once the sums no longer
// need what it held below the window, so only the rows the window has left
// behind are kept aside, in a ring: a copy of the whole mask would be as much
// fresh memory again as the mask, for every shadow cast.
void verticalPass(QImage &mask, int halfWidth, QList<int> &sums, QList<uchar> &ring)
{
    const int count = mask.height();
    const int columns = mask.width();
    const Average average(2 * halfWidth + 1);
    sums.fill(0, columns);
    int *const columnSums = sums.data();
    const int kept = halfWidth + 1;
    ring.resize(qsizetype(kept) * columns);
    uchar *const rows = ring.data();
    const auto add = [&](const uchar *row, int sign) {
        for (int x = 0; x < columns; ++x)
            columnSums[x] += sign * row[x];
    };
    for (int y = 0; y < std::min(halfWidth, count); ++y)
        add(mask.constScanLine(y), 1);
    for (int y = 0; y < count; ++y) {
        // Rows below this one are as they were.
        if (y + halfWidth < count)
            add(mask.constScanLine(y + halfWidth), 1);
        // The row leaving the window was kept in the slot this one takes.
        uchar *slot = rows + qsizetype(y % kept) * columns;
        if (y > halfWidth)
            add(slot, -1);
        uchar *row = mask.scanLine(y);
        std::copy(row, row + columns, slot);
        for (int x = 0; x < columns; ++x)
            row[x] = average(columnSums[x]);
    }
}

} // namespace

BoxBlur::BoxBlur(qreal radius)
{
    // Three boxes whose variances add up to the Gaussian's: widths of two
    // neighbouring odd sizes, as many of the smaller as keeps the sum right.
    const qreal sigma = std::max(radius, qreal(0)) / 2;
    constexpr int passes = 3;
    int lower = int(std::floor(std::sqrt(12 * sigma * sigma / passes + 1)));
    if (lower % 2 == 0)
        --lower;
    const qreal idealCount
        = (12 * sigma * sigma - passes * lower * lower - 4 * passes * lower - 3 * passes) / (-4.0 * lower - 4);
    const int lowerCount = int(std::lround(idealCount));
    for (int i = 0; i < passes; ++i)
        m_halfWidths[i] = ((i < lowerCount ? lower : lower + 2) - 1) / 2;
}

int BoxBlur::reach() const
{
    return std::accumulate(m_halfWidths.begin(), m_halfWidths.end(), 0);
}

qreal BoxBlur::variance() const
{
    qreal sum = 0;
    for (const int halfWidth : m_halfWidths) {
        const int width = 2 * halfWidth + 1;
        sum += (width * width - 1) / 12.0;
    }
    return sum;
}

void BoxBlur::blurAlphaMask(QImage &mask) const
{
    Q_ASSERT(mask.format() == QImage::Format_Alpha8);
    if (reach() == 0)
        return;
    QList<uchar> row;
    QList<int> columnSums;
    QList<uchar> ring;
    for (const int halfWidth : m_halfWidths) {
        if (halfWidth == 0)
            continue;
        horizontalPass(mask, halfWidth, row);
        verticalPass(mask, halfWidth, columnSums, ring);
    }
}
