/*
 * Finds the longest runs of equal neighbouring rows and columns in a one-byte-a-pixel mask and
 * works out which lines can be left out of each. The constructor fixes both runs; cut() then
 * copies the lines kept, and putBack() spreads the filtered copy over the full size again. Both
 * rely on the same runs, so the filtered image must have the cut mask's size, and the mask filled
 * that of the one measured.
 */
#include "graphics/MaskRepeats.h"

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// Columns are compared row by row; every so many rows the search stops once
// no run left is long enough to cut.
constexpr int RowsBetweenChecks = 16;
// Fewer lines taken out than this save less than finding them costs.
constexpr int FewestWorthRemoving = 32;

// Clears alike[x] where the row's pixel x + 1 differs from pixel x.
void markUnlikeNeighbours(const uchar *row, uchar *alike, int count)
{
    int x = 0;
#ifdef __SSE2__
    const __m128i one = _mm_set1_epi8(1);
    for (; x + 16 <= count; x += 16) {
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i *>(row + x));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i *>(row + x + 1));
        auto *marks = reinterpret_cast<__m128i *>(alike + x);
        // A comparison gives 0xff for equal bytes; masking with one keeps each mark 0 or 1, as the
        // scalar loop does.
        _mm_storeu_si128(marks, _mm_and_si128(_mm_loadu_si128(marks), _mm_and_si128(_mm_cmpeq_epi8(here, next), one)));
    }
#endif
    for (; x < count; ++x)
        alike[x] &= uchar(row[x] == row[x + 1]);
}

} // namespace

// The column search reads m_rows, which is therefore declared, and so initialised, first.
MaskRepeats::MaskRepeats(const QImage &mask, int reach)
    : m_rows(longestAlikeRows(mask))
    , m_columns(longestAlikeColumns(mask, m_rows, reach))
{
    cutTo(m_rows, reach);
    cutTo(m_columns, reach);
}

int MaskRepeats::Run::cutLineOf(int wholeLine) const
{
    if (removed == 0 || wholeLine < first + reach)
        return wholeLine;
    if (wholeLine < first + count - reach)
        return first + reach;
    return wholeLine - removed;
}

MaskRepeats::Run MaskRepeats::longestAlikeRows(const QImage &mask)
{
    const size_t width = size_t(mask.width());
    Run longest;
    Run current;
    for (int y = 0; y < mask.height(); ++y) {
        // Only the pixels are compared, since a scan line may end in padding bytes.
        if (y > 0 && std::memcmp(mask.constScanLine(y), mask.constScanLine(y - 1), width) == 0)
            ++current.count;
        else
            current = {y, 1};
        if (current.count > longest.count)
            longest = current;
    }
    return longest;
}

MaskRepeats::Run MaskRepeats::longestAlikeColumns(const QImage &mask, const Run &rows, int reach)
{
    const int width = mask.width();
    if (width < 2)
        return {0, width};
    // alike[x]: column x + 1 is like column x in every row compared so far.
    QByteArray alikeColumns(width - 1, 1);
    uchar *alike = reinterpret_cast<uchar *>(alikeColumns.data());
    const auto longestRun = [&] {
        Run longest{0, 1};
        int start = 0;
        for (int x = 0; x < width - 1; ++x) {
            if (!alike[x])
                start = x + 1;
            else if (x + 2 - start > longest.count)
                longest = {start, x + 2 - start};
        }
        return longest;
    };
    int compared = 0;
    for (int y = 0; y < mask.height(); ++y) {
        // The rest of a run of alike rows is its first row again.
        if (y > rows.first && y < rows.first + rows.count)
            continue;
        markUnlikeNeighbours(mask.constScanLine(y), alike, width - 1);
        // Marks are only ever cleared, so runs can only shrink: once the longest is below the
        // least cutTo() would cut, no later row can help. The empty run returned removes nothing.
        if (++compared % RowsBetweenChecks == 0 && longestRun().count < 2 * reach + 1 + FewestWorthRemoving)
            return {};
    }
    return longestRun();
}

void MaskRepeats::cutTo(Run &run, int reach)
{
    const int kept = 2 * reach + 1;
    run.reach = reach;
    // At reach 3, 7 lines are kept, so a run is cut from 39 lines up.
    run.removed = run.count >= kept + FewestWorthRemoving ? run.count - kept : 0;
}

QImage MaskRepeats::cut(const QImage &mask) const
{
    const int width = mask.width() - m_columns.removed;
    QImage cut(width, mask.height() - m_rows.removed, QImage::Format_Alpha8);
    if (cut.isNull())
        return cut;
    const int keptEnd = m_columns.keptEnd();
    for (int y = 0; y < cut.height(); ++y) {
        const uchar *from = mask.constScanLine(m_rows.wholeLineOf(y));
        uchar *to = cut.scanLine(y);
        std::memcpy(to, from, size_t(keptEnd));
        std::memcpy(to + keptEnd, from + keptEnd + m_columns.removed, size_t(width - keptEnd));
    }
    return cut;
}

void MaskRepeats::putBack(const QImage &filtered, QImage &mask) const
{
    for (int y = 0; y < mask.height(); ++y)
        putBackRow(filtered.constScanLine(m_rows.cutLineOf(y)), mask.scanLine(y), mask.width());
}

void MaskRepeats::putBackRow(const uchar *filtered, uchar *row, int width) const
{
    if (m_columns.removed == 0) {
        std::memcpy(row, filtered, size_t(width));
        return;
    }
    const int middle = m_columns.first + m_columns.reach;
    const int middleEnd = m_columns.first + m_columns.count - m_columns.reach;
    std::memcpy(row, filtered, size_t(middle));
    std::memset(row + middle, filtered[middle], size_t(middleEnd - middle));
    // Skips the one filtered column that stood for the whole middle.
    std::memcpy(row + middleEnd, filtered + middle + 1, size_t(width - middleEnd));
}
