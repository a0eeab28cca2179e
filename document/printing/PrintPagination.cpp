/*
 * Works out how many sheets a layout page needs and which part of the page each sheet shows. The
 * constructor does the measuring once, in page points at the run's scale, and the queries read
 * what it stored. Sheet numbers run through the tiles of one layout page before the next page
 * starts.
 */
#include "document/printing/PrintPagination.h"

#include "document/CalendarLayout.h"
#include "platform/print/PrintInfo.h"

#include <algorithm>
#include <cmath>

namespace {

// Sheets needed to cover `extent` points `step` points at a time.
int sheetsFor(qint64 extent, qint64 step)
{
    // Rounds up: 612 points in steps of 500 need (612 + 499) / 500 = 2 sheets. A step of 0 gives 0
    // instead of a division by zero.
    return step > 0 ? int(std::max<qint64>((extent + step - 1) / step, 1)) : 0;
}

} // namespace

PrintPagination::Input PrintPagination::inputFor(const CalendarLayout &layout, const PrintInfo &printInfo,
                                                 const QList<int> &pages)
{
    return {QSize(int(layout.width()), int(layout.height())),
            QMargins(layout.leftMargin(), layout.topMargin(), layout.rightMargin(), layout.bottomMargin()),
            printInfo.paperSize(),
            printInfo.printerMargins(),
            printInfo.scaling() / 100,
            pages};
}

QList<int> PrintPagination::printableIntervals(int start, int end, int stride, int pageCount)
{
    QList<int> pages;
    const int step = std::max(stride, 1);
    // Start 1, end 9 and stride 3 with 6 pages give pages 1 and 4; a start beyond the last page
    // gives an empty list.
    for (int page = std::max(start, 0); page <= std::min(end, pageCount - 1); page += step)
        pages.append(page);
    return pages;
}

PrintPagination::PrintPagination(const Input &input)
    : m_pages(input.pages)
{
    const double scale = input.scale > 0 ? input.scale : 1;
    // Dividing by the scale turns paper into page points: at 0.5, 576 points of paper hold 1152
    // points of page.
    const auto extent = [&](const QMarginsF &margins) {
        return QSizeF(std::floor((input.paperSize.width() - (margins.left() + margins.right())) / scale),
                      std::floor((input.paperSize.height() - (margins.top() + margins.bottom())) / scale));
    };
    const QMargins &layout = input.layoutMargins;
    const QMarginsF &printer = input.printerMargins;
    m_printSize = extent(QMarginsF(layout));
    const QSizeF printable = extent(QMarginsF(std::max<qreal>(layout.left(), printer.left()),
                                              std::max<qreal>(layout.top(), printer.top()),
                                              std::max<qreal>(layout.right(), printer.right()),
                                              std::max<qreal>(layout.bottom(), printer.bottom())));
    // Returning here leaves both counts at 0, which is what isPrintable tests.
    if (!(printable.width() > 0 && printable.height() > 0))
        return;
    const QSize page = input.layoutSize;
    // Layout margins of 18 on paper 612 wide leave 576, printer margins of 36 leave 540, so the
    // shrink is 540 / 576 = 0.9375. m_printSize stays unshrunk, since the shrink is a factor for
    // drawing.
    if (page.width() <= m_printSize.width() && page.height() <= m_printSize.height())
        m_shrink = std::min({1.0, printable.width() / m_printSize.width(), printable.height() / m_printSize.height()});
    else
        m_printSize = printable;
    m_horizontal = sheetsFor(page.width(), qint64(m_printSize.width()));
    m_vertical = sheetsFor(page.height(), qint64(m_printSize.height()));
}

bool PrintPagination::isPrintable() const
{
    return m_horizontal > 0 && m_vertical > 0;
}

int PrintPagination::sheetCount() const
{
    return m_horizontal * m_vertical * int(m_pages.size());
}

PrintPagination::Sheet PrintPagination::rectForPage(int number) const
{
    const int perPage = std::max(m_horizontal * m_vertical, 1);
    // With 2 x 2 tiles, number 6 is index 5: the second listed page, column 1, row 0.
    const int index = std::clamp(number - 1, 0, std::max(sheetCount() - 1, 0));
    const int sheet = index % perPage;
    const int column = sheet % std::max(m_horizontal, 1);
    const int row = sheet / std::max(m_horizontal, 1);
    return {m_pages.value(index / perPage),
            QRectF(QPointF(column * m_printSize.width(), row * m_printSize.height()), m_printSize)};
}
