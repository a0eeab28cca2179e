/*
 * Chooses a default paper from the user's locale and builds a portrait or landscape set-up with 18
 * points, a quarter of an inch, at each edge.
 */
#include "document/printing/StandardPaper.h"

#include <QLocale>

namespace {

// What most printers leave unprinted at each edge, in points.
constexpr qreal DefaultPrinterMargin = 18;

} // namespace

QPageSize::PageSizeId StandardPaper::localePaper()
{
    // Tests for metric because Qt has two inch-based systems, US and UK; both get Letter.
    return QLocale().measurementSystem() != QLocale::MetricSystem ? QPageSize::Letter : QPageSize::A4;
}

PrintInfo StandardPaper::printInfo(QPageSize::PageSizeId paper, QPageLayout::Orientation orientation)
{
    return PrintInfo(QPageLayout(QPageSize(paper), orientation,
                                 QMarginsF(DefaultPrinterMargin, DefaultPrinterMargin, DefaultPrinterMargin,
                                           DefaultPrinterMargin),
                                 QPageLayout::Point));
}
