#include "document/printing/PrintPagination.h"

#include <algorithm>
#include <cmath>

namespace {

// Sheets needed to cover `extent` points `step` points at a time.
int sheetsFor(qint64 extent, qint64 step)
{
    return step > 0 ? int(std::max<qint64>((extent + step - 1) / step, 1)) : 0;
}

} // namespace

QList<int> PrintPagination::printableIntervals(int start, int end, int stride, int pageCount)
{
    QList<int> pages;
    const int step = std::max(stride, 1);
    for (int page = std::max(start, 0); page <= std::min(end, pageCount - 1); page += step)
        pages.append(page);
    return pages;
}

PrintPagination::PrintPagination(const Input &input)
    : m_pages(input.pages)
{
    const double scale = input.scale > 0 ? input.scale : 1;
    const QMargins &margins = input.layoutMargins;
    m_printSize = QSizeF(std::floor((input.paperSize.width() - (margins.left() + margins.right())) / scale),
                         std::floor((input.paperSize.height() - (margins.top() + margins.bottom())) / scale));
    m_horizontal = sheetsFor(input.layoutSize.width(), qint64(m_printSize.width()));
    m_vertical = sheetsFor(input.layoutSize.height(), qint64(m_printSize.height()));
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
    const int index = std::clamp(number - 1, 0, std::max(sheetCount() - 1, 0));
    const int sheet = index % perPage;
    const int column = sheet % std::max(m_horizontal, 1);
    const int row = sheet / std::max(m_horizontal, 1);
    return {m_pages.value(index / perPage),
            QRectF(QPointF(column * m_printSize.width(), row * m_printSize.height()), m_printSize)};
}
