#include "graphics/GaussianBlur.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr unsigned GaussianOne = 65536;

unsigned gaussianAverage(unsigned weightedSum)
{
    return (weightedSum + GaussianOne / 2) / GaussianOne;
}

// The weights sum to exactly one, so a window of equal pixels gives that
// pixel back: most of a mask (its clear areas, the insides of its shapes)
// is such windows, and only the pixels near an edge are summed.

void gaussianRowPass(QImage &mask, const std::vector<unsigned> &weights)
{
    const int reach = int(weights.size() / 2);
    const int span = int(weights.size());
    const int width = mask.width();
    // The row with clear pixels on either side, so no sum looks past its ends.
    std::vector<uchar> padded(static_cast<size_t>(width + 2 * reach), 0);
    // How many pixels from each one on equal it, itself included.
    std::vector<int> equalRun(padded.size());
    for (int y = 0; y < mask.height(); ++y) {
        uchar *row = mask.scanLine(y);
        std::copy(row, row + width, padded.begin() + reach);
        int run = 0;
        for (size_t at = padded.size(); at-- > 0;) {
            run = at + 1 < padded.size() && padded[at] == padded[at + 1] ? run + 1 : 1;
            equalRun[at] = run;
        }
        for (int x = 0; x < width; ++x) {
            if (equalRun[size_t(x)] >= span)
                continue;
            const uchar *window = padded.data() + x;
            unsigned sum = 0;
            for (size_t k = 0; k < weights.size(); ++k)
                sum += weights[k] * window[k];
            row[x] = uchar(gaussianAverage(sum));
        }
    }
}

// Down the columns a row at a time, each sum reading the few rows around it.
void gaussianColumnPass(QImage &mask, const std::vector<unsigned> &weights)
{
    const int reach = int(weights.size() / 2);
    const int height = mask.height();
    const QImage source = mask.copy();
    const int width = mask.width();
    const std::vector<uchar> clear(static_cast<size_t>(width), 0);
    const auto sourceRow = [&](int y) {
        return y >= 0 && y < height ? source.constScanLine(y) : clear.data();
    };
    // The last row, counting the clear rows beyond the mask, at which each
    // column's pixel differs from the one above it.
    std::vector<int> lastChange(static_cast<size_t>(width), -reach - 1);
    const auto noteChanges = [&](int y) {
        const uchar *above = sourceRow(y - 1);
        const uchar *row = sourceRow(y);
        for (int x = 0; x < width; ++x)
            if (row[x] != above[x])
                lastChange[size_t(x)] = y;
    };
    for (int y = -reach; y < reach; ++y)
        noteChanges(y);
    std::vector<const uchar *> window(weights.size());
    for (int y = 0; y < height; ++y) {
        noteChanges(y + reach);
        for (int k = 0; k < int(window.size()); ++k)
            window[size_t(k)] = sourceRow(y - reach + k);
        uchar *row = mask.scanLine(y);
        for (int x = 0; x < width; ++x) {
            if (lastChange[size_t(x)] <= y - reach)
                continue;
            unsigned sum = 0;
            for (size_t k = 0; k < weights.size(); ++k)
                sum += weights[k] * window[k][x];
            row[x] = uchar(gaussianAverage(sum));
        }
    }
}

} // namespace

GaussianBlur::GaussianBlur(qreal deviation)
{
    const qreal sigma = std::isfinite(deviation) ? std::max(deviation, qreal(0)) : 0;
    // Three deviations hold all but a thousandth of it.
    const int reach = int(std::ceil(3 * sigma));
    std::vector<double> shape(size_t(2 * reach + 1));
    for (int k = -reach; k <= reach; ++k)
        shape[size_t(k + reach)] = sigma > 0 ? std::exp(-0.5 * k * k / (sigma * sigma)) : 1;
    double total = 0;
    for (const double value : shape)
        total += value;
    // Rounded so the weights sum to exactly one: a full mask stays full.
    double running = 0;
    unsigned given = 0;
    m_weights.resize(shape.size());
    for (size_t k = 0; k < shape.size(); ++k) {
        running += shape[k];
        const auto upTo = unsigned(std::lround(running / total * GaussianOne));
        m_weights[k] = upTo - given;
        given = upTo;
    }
}

void GaussianBlur::blurAlphaMask(QImage &mask) const
{
    Q_ASSERT(mask.format() == QImage::Format_Alpha8);
    if (reach() == 0)
        return;
    gaussianRowPass(mask, m_weights);
    gaussianColumnPass(mask, m_weights);
}
