/*
 * Turns item indexes into rectangles and points or arrow moves back into indexes; it holds no
 * items, so callers pass the count. Indexes are split into row and column by the column count, so
 * fitColumnsToWidth has to run after a change of width or cell size, before heights and rectangles
 * are read. The picture box is taken from the cell, and the selection box, picture and caption are
 * placed from the picture box.
 */
#include "widgets/icongrid/IconGridLayout.h"

#include <algorithm>
#include <cmath>

void IconGridLayout::fitColumnsToWidth(qreal visibleWidth)
{
    // At least 1, because the other methods divide by it.
    m_visibleColumns = std::max<qsizetype>(1, qsizetype(std::floor(visibleWidth / m_cellSize.width())));
}

qreal IconGridLayout::contentHeight(qsizetype count, qreal visibleHeight) const
{
    if (count == 0)
        return visibleHeight;
    // Rounds up: in 3 columns, 6 items give 5 / 3 + 1 = 2 rows and 7 items give 3.
    const qsizetype rows = (count - 1) / m_visibleColumns + 1;
    return rows * m_cellSize.height() + BottomPadding;
}

QRectF IconGridLayout::cellRect(qsizetype index) const
{
    const qsizetype column = index % m_visibleColumns;
    const qsizetype row = index / m_visibleColumns;
    return QRectF(QPointF(column * m_cellSize.width(), row * m_cellSize.height()), m_cellSize);
}

QRectF IconGridLayout::imageRect(qsizetype index) const
{
    return QRectF(cellRect(index).topLeft() + QPointF(m_cellMargins, m_cellMargins), m_imageRectSize);
}

QRectF IconGridLayout::selectionRect(qsizetype index) const
{
    return imageRect(index).adjusted(-SelectionOutset, -SelectionOutset, SelectionOutset, SelectionOutset);
}

QRectF IconGridLayout::pictureRect(qsizetype index, const QSizeF &picture) const
{
    const QRectF box = imageRect(index);
    if (picture.isEmpty())
        return QRectF(box.center(), QSizeF());
    // A 240 by 120 picture in a 120 by 120 box gets scale 0.5 and is drawn 120 by 60, 30 below the
    // box's top.
    const qreal scale = std::min({1.0, box.width() / picture.width(), box.height() / picture.height()});
    const QSizeF size = picture * scale;
    return QRectF(box.topLeft() + QPointF((box.width() - size.width()) / 2, (box.height() - size.height()) / 2), size);
}

QRectF IconGridLayout::captionRect(qsizetype index, qreal captionHeight, qreal tallestCaptionHeight) const
{
    const QRectF cell = cellRect(index);
    const qreal bottom = imageRect(index).bottom() + CaptionGap + tallestCaptionHeight;
    return QRectF(cell.x(), bottom - captionHeight, cell.width(), captionHeight);
}

std::optional<qsizetype> IconGridLayout::indexAtPoint(const QPointF &point, qsizetype count) const
{
    // Tested before the casts, which cut towards zero and would put x = -10 in column 0.
    if (point.x() < 0 || point.y() < 0)
        return std::nullopt;
    return indexAt(qsizetype(point.y() / m_cellSize.height()), qsizetype(point.x() / m_cellSize.width()), count);
}

std::optional<qsizetype> IconGridLayout::indexAfterMove(Move move, std::optional<qsizetype> selection,
                                                        qsizetype count) const
{
    qsizetype row = selection ? *selection / m_visibleColumns : 0;
    qsizetype column = selection ? *selection % m_visibleColumns : 0;
    const qsizetype lastRow = count / m_visibleColumns;
    switch (move) {
    case Move::Up:
        if (row > 0)
            --row;
        break;
    case Move::Down:
        if (row < lastRow)
            ++row;
        break;
    case Move::Left:
        if (column > 0)
            --column;
        break;
    case Move::Right:
        // Not bounded here: indexAt refuses the column past the last, so Right stops at a row's
        // end.
        ++column;
        break;
    }
    return indexAt(row, column, count);
}

std::optional<qsizetype> IconGridLayout::indexAt(qsizetype row, qsizetype column, qsizetype count) const
{
    const qsizetype index = row * m_visibleColumns + column;
    // The column needs its own test: row 0, column 3 of 3 would otherwise give index 3, the next
    // row's first item.
    if (column >= m_visibleColumns || index >= count)
        return std::nullopt;
    return index;
}
