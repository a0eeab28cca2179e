#include "graphics/GaussianBlur.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr unsigned GaussianOne = 65536;

unsigned gaussianAverage(unsigned weightedSum)
{
    return (weightedSum + GaussianOne / 2) / GaussianOne;
}

void gaussianRowPass(QImage &mask, const std::vector<unsigned> &weights)
{
    const int reach = int(weights.size() / 2);
    const int width = mask.width();
    // The row with clear pixels on either side, so no sum looks past its ends.
    std::vector<uchar> padded(static_cast<size_t>(width + 2 * reach), 0);
    for (int y = 0; y < mask.height(); ++y) {
        uchar *row = mask.scanLine(y);
        std::copy(row, row + width, padded.begin() + reach);
        for (int x = 0; x < width; ++x) {
            const uchar *window = padded.data() + x;
            unsigned sum = 0;
            for (size_t k = 0; k < weights.size(); ++k)
                sum += weights[k] * window[k];
            row[x] = uchar(gaussianAverage(sum));
        }
    }
}

// Down the columns a row at a time, so memory is read in order.
void gaussianColumnPass(QImage &mask, const std::vector<unsigned> &weights)
{
    const int reach = int(weights.size() / 2);
    const QImage source = mask.copy();
    const int width = mask.width();
    std::vector<unsigned> sums(static_cast<size_t>(width));
    for (int y = 0; y < mask.height(); ++y) {
        std::fill(sums.begin(), sums.end(), 0u);
        const int first = std::max(0, y - reach);
        const int last = std::min(mask.height() - 1, y + reach);
        for (int from = first; from <= last; ++from) {
            const unsigned weight = weights[size_t(from - y + reach)];
            const uchar *row = source.constScanLine(from);
            for (int x = 0; x < width; ++x)
                sums[size_t(x)] += weight * row[x];
        }
        uchar *row = mask.scanLine(y);
        for (int x = 0; x < width; ++x)
            row[x] = uchar(gaussianAverage(sums[size_t(x)]));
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
