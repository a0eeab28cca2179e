#include "grids/DayNumberSizes.h"

#include "platform/text/PageResolution.h"

#include <QFontMetricsF>

#include <algorithm>

namespace {

constexpr int LongestMonth = 31;
// A session trying one font after another in the inspector measures each;
// past this many the old ones go rather than pile up.
constexpr qsizetype MaximumFontCount = 256;

} // namespace

DayNumberSizes &DayNumberSizes::shared()
{
    static DayNumberSizes sizes;
    return sizes;
}

QSizeF DayNumberSizes::largestSize(const QFont &font)
{
    DayNumberSizes &sizes = shared();
    const QString key = font.key();
    if (const auto found = sizes.m_sizes.constFind(key); found != sizes.m_sizes.cend())
        return *found;
    if (sizes.m_sizes.size() >= MaximumFontCount)
        sizes.m_sizes.clear();
    ++sizes.m_measuredFontCount;
    return sizes.m_sizes.insert(key, measure(font)).value();
}

int DayNumberSizes::measuredFontCount()
{
    return shared().m_measuredFontCount;
}

QSizeF DayNumberSizes::measure(const QFont &font)
{
    const QFontMetricsF metrics(font, pageMeasuringDevice());
    qreal widest = 0;
    for (int day = 1; day <= LongestMonth; ++day)
        widest = std::max(widest, metrics.horizontalAdvance(QString::number(day)));
    // One line of the font, whatever its digits reach.
    return {widest, metrics.height()};
}
