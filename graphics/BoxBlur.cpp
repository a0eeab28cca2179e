#include "graphics/BoxBlur.h"

#include "graphics/MaskRepeats.h"

#include <QList>

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <type_traits>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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
// bytes: a copy widened to ints cost as much as the sums. The window enters
// the row, slides along it and leaves it: three loops, so the long middle
// one tests nothing per pixel.
void horizontalPass(QImage &mask, int halfWidth, QList<uchar> &scratch)
{
    const int count = mask.width();
    const Average average(2 * halfWidth + 1);
    scratch.resize(count);
    // Plain pointers: the list's checked access costs more than the sums.
    uchar *const copy = scratch.data();
    // A pixel's window takes in copy[i + halfWidth] before this, and lets
    // copy[i - halfWidth - 1] go from that on.
    const int entering = count - halfWidth;
    const int leaving = halfWidth + 1;
    for (int y = 0; y < mask.height(); ++y) {
        uchar *row = mask.scanLine(y);
        std::copy(row, row + count, copy);
        int sum = 0;
        for (int i = 0; i < std::min(halfWidth, count); ++i)
            sum += copy[i];
        int i = 0;
        for (; i < std::min(leaving, count); ++i) {
            if (i < entering)
                sum += copy[i + halfWidth];
            row[i] = average(sum);
        }
        for (; i < entering; ++i) {
            sum += copy[i + halfWidth] - copy[i - halfWidth - 1];
            row[i] = average(sum);
        }
        for (; i < count; ++i) {
            sum -= copy[i - halfWidth - 1];
            row[i] = average(sum);
        }
    }
}

// The widest window whose sums of pixels fit in 16 bits.
constexpr int WidestSixteenBitWindow = 65535 / 255;

#ifdef __SSE2__
// Sixteen running sums of 16 bits, and what they do: move on by a run of
// sixteen pixels entering and sixteen leaving, and give their averages, the
// multiply and shift split into the product's high half and the rounding its
// low half adds.
struct SixteenSums
{
    __m128i low = _mm_setzero_si128();
    __m128i high = _mm_setzero_si128();

    void moveOn(__m128i entering, __m128i leaving)
    {
        const __m128i zero = _mm_setzero_si128();
        low = _mm_sub_epi16(_mm_add_epi16(low, _mm_unpacklo_epi8(entering, zero)), _mm_unpacklo_epi8(leaving, zero));
        high = _mm_sub_epi16(_mm_add_epi16(high, _mm_unpackhi_epi8(entering, zero)), _mm_unpackhi_epi8(leaving, zero));
    }

    __m128i averages(const Average &average) const
    {
        const __m128i factor = _mm_set1_epi16(short(average.factor));
        const auto averaged = [&factor](__m128i sum) {
            return _mm_add_epi16(_mm_mulhi_epu16(sum, factor), _mm_srli_epi16(_mm_mullo_epi16(sum, factor), 15));
        };
        return _mm_packus_epi16(averaged(low), averaged(high));
    }
};

__m128i loadSixteen(const uchar *from)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i *>(from));
}

void storeSixteen(uchar *to, __m128i pixels)
{
    _mm_storeu_si128(reinterpret_cast<__m128i *>(to), pixels);
}

// The 16 x 16 pixels at `from` (rows `fromStride` apart) written to `to`
// (rows `toStride` apart) with rows and columns swapped: four rounds of
// interleaving each row with the one eight below it.
void transposeSixteen(const uchar *from, qsizetype fromStride, uchar *to, qsizetype toStride)
{
    // Arrays of the vector type itself (a template argument would drop its
    // alignment), indexed by constants once the loops are unrolled, so that
    // the compiler keeps them in registers.
    __m128i rows[16];
#pragma GCC unroll 16
    for (int i = 0; i < 16; ++i)
        rows[i] = loadSixteen(from + i * fromStride);
#pragma GCC unroll 4
    for (int round = 0; round < 4; ++round) {
        __m128i interleaved[16];
#pragma GCC unroll 8
        for (int k = 0; k < 8; ++k) {
            interleaved[2 * k] = _mm_unpacklo_epi8(rows[k], rows[k + 8]);
            interleaved[2 * k + 1] = _mm_unpackhi_epi8(rows[k], rows[k + 8]);
        }
#pragma GCC unroll 16
        for (int i = 0; i < 16; ++i)
            rows[i] = interleaved[i];
    }
#pragma GCC unroll 16
    for (int i = 0; i < 16; ++i)
        storeSixteen(to + i * toStride, rows[i]);
}

// One box pass along the rows sixteen rows at a time: each column of a strip
// of sixteen rows turned into a run of sixteen pixels, so that the window
// slides along the runs sixteen rows at once, as the column pass slides down
// sixteen columns, and the averages turned back. Columns off the mask, on
// either side, count as clear: the runs are padded with clear ones.
void horizontalPassSixteenRows(QImage &mask, int halfWidth, QList<uchar> &scratch)
{
    const int width = mask.width();
    const int blocks = (width + 15) / 16;
    const int paddedWidth = blocks * 16;
    const int before = halfWidth + 1;
    const Average average(2 * halfWidth + 1);
    const qsizetype stripBytes = qsizetype(16) * paddedWidth;
    const qsizetype runsBytes = qsizetype(16) * (before + paddedWidth + halfWidth);
    scratch.fill(0, stripBytes + runsBytes);
    // The strip's rows as they are, then its averages column by column.
    uchar *const strip = scratch.data();
    // The strip's columns as runs, between clear ones.
    uchar *const columns = strip + stripBytes + qsizetype(16) * before;
    for (int top = 0; top < mask.height(); top += 16) {
        const int rowCount = std::min(16, mask.height() - top);
        for (int i = 0; i < 16; ++i) {
            uchar *to = strip + qsizetype(i) * paddedWidth;
            const int copied = i < rowCount ? width : 0;
            if (copied > 0)
                std::copy_n(mask.constScanLine(top + i), width, to);
            std::fill(to + copied, to + paddedWidth, uchar(0));
        }
        for (int block = 0; block < blocks; ++block)
            transposeSixteen(strip + block * 16, paddedWidth, columns + qsizetype(block) * 256, 16);
        SixteenSums sums;
        for (int x = 0; x < halfWidth; ++x)
            sums.moveOn(loadSixteen(columns + qsizetype(x) * 16), _mm_setzero_si128());
        for (int x = 0; x < paddedWidth; ++x) {
            sums.moveOn(loadSixteen(columns + qsizetype(x + halfWidth) * 16),
                        loadSixteen(columns + qsizetype(x - halfWidth - 1) * 16));
            storeSixteen(strip + qsizetype(x) * 16, sums.averages(average));
        }
        // Turned back: whole blocks straight into the mask, the last ones
        // through a block of their own.
        for (int block = 0; block < blocks; ++block) {
            const uchar *averages = strip + qsizetype(block) * 256;
            const int left = block * 16;
            if (rowCount == 16 && left + 16 <= width) {
                transposeSixteen(averages, 16, mask.scanLine(top) + left, mask.bytesPerLine());
                continue;
            }
            std::array<uchar, 256> turned;
            transposeSixteen(averages, 16, turned.data(), 16);
            for (int i = 0; i < rowCount; ++i)
                std::copy_n(turned.data() + i * 16, std::min(16, width - left), mask.scanLine(top + i) + left);
        }
    }
}

// Sixteen columns of the vertical pass at once, as its loop does them one by
// one.
void slideSixteenColumns(quint16 *sums, const uchar *entering, uchar *keptRow, uchar *row, const Average &average)
{
    auto *const low = reinterpret_cast<__m128i *>(sums);
    auto *const high = reinterpret_cast<__m128i *>(sums + 8);
    SixteenSums columnSums{_mm_loadu_si128(low), _mm_loadu_si128(high)};
    columnSums.moveOn(loadSixteen(entering), loadSixteen(keptRow));
    _mm_storeu_si128(low, columnSums.low);
    _mm_storeu_si128(high, columnSums.high);
    storeSixteen(keptRow, loadSixteen(row));
    storeSixteen(row, columnSums.averages(average));
}
#endif

// One box pass down the columns, a row at a time so memory is read in order:
// a running sum per column. Each row is overwritten once the sums no longer
// need what it held below the window, so only the rows the window has left
// behind are kept aside, in a ring: a copy of the whole mask would be as much
// fresh memory again as the mask, for every shadow cast. Rows off the mask
// count as clear: a clear row stands in for them.
template<class Sum>
void verticalPass(QImage &mask, int halfWidth, QList<Sum> &sums, QList<uchar> &ring)
{
    const int count = mask.height();
    const int columns = mask.width();
    const Average average(2 * halfWidth + 1);
    sums.fill(0, columns);
    Sum *const columnSums = sums.data();
    const int kept = halfWidth + 1;
    ring.fill(0, qsizetype(kept + 1) * columns);
    uchar *const rows = ring.data();
    const uchar *const clear = rows + qsizetype(kept) * columns;
    for (int y = 0; y < std::min(halfWidth, count); ++y) {
        const uchar *row = mask.constScanLine(y);
        for (int x = 0; x < columns; ++x)
            columnSums[x] += row[x];
    }
    for (int y = 0; y < count; ++y) {
        // Rows below this one are as they were.
        const uchar *entering = y + halfWidth < count ? mask.constScanLine(y + halfWidth) : clear;
        // The row leaving the window was kept in the slot this one takes;
        // until a row has left, the slots are clear.
        uchar *slot = rows + qsizetype(y % kept) * columns;
        uchar *row = mask.scanLine(y);
        int x = 0;
#ifdef __SSE2__
        if constexpr (std::is_same_v<Sum, quint16>)
            for (; x + 16 <= columns; x += 16)
                slideSixteenColumns(columnSums + x, entering + x, slot + x, row + x, average);
#endif
        // Each column's sum moved on by a row, the row leaving kept aside
        // and the row's average written.
        for (; x < columns; ++x) {
            const Sum moved = Sum(columnSums[x] + entering[x] - slot[x]);
            columnSums[x] = moved;
            slot[x] = row[x];
            row[x] = average(moved);
        }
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
    const MaskRepeats repeats(mask, reach());
    QImage cut = repeats.cutsAnything() ? repeats.cut(mask) : QImage();
    if (cut.isNull()) {
        blurPasses(mask);
        return;
    }
    blurPasses(cut);
    repeats.putBack(cut, mask);
}

void BoxBlur::blurPasses(QImage &mask) const
{
    QList<uchar> row;
    QList<quint16> narrowSums;
    QList<int> wideSums;
    QList<uchar> ring;
    for (const int halfWidth : m_halfWidths) {
        if (halfWidth == 0)
            continue;
        if (2 * halfWidth + 1 <= WidestSixteenBitWindow) {
#ifdef __SSE2__
            horizontalPassSixteenRows(mask, halfWidth, row);
#else
            horizontalPass(mask, halfWidth, row);
#endif
            verticalPass(mask, halfWidth, narrowSums, ring);
        } else {
            horizontalPass(mask, halfWidth, row);
            verticalPass(mask, halfWidth, wideSums, ring);
        }
    }
}
