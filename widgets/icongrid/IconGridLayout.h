#pragma once

#include <QRectF>
#include <QSizeF>

#include <optional>

// Where the icon grid puts its items: cells in rows of `visibleColumns`, left
// to right and top down (y grows down), each with its picture box and caption.
class IconGridLayout
{
public:
    static constexpr QSizeF DefaultCellSize{156, 180};
    static constexpr QSizeF DefaultImageRectSize{120, 120};
    static constexpr qreal DefaultCellMargins = 18;
    // Below the last row, so its captions never touch the view's edge.
    static constexpr qreal BottomPadding = 4;
    // Between the picture box and its caption.
    static constexpr qreal CaptionGap = 6;
    // The selection's rounded box around the picture box.
    static constexpr qreal SelectionOutset = 5;

    QSizeF cellSize() const { return m_cellSize; }
    void setCellSize(const QSizeF &size) { m_cellSize = size; }
    QSizeF imageRectSize() const { return m_imageRectSize; }
    qreal cellMargins() const { return m_cellMargins; }
    qsizetype visibleColumns() const { return m_visibleColumns; }

    // As many whole cells as fit across `visibleWidth`, and at least one: a
    // view narrower than a cell still shows its items, one to a row.
    void fitColumnsToWidth(qreal visibleWidth);
    // The height the view needs for `count` items; all of `visibleHeight`
    // when there are none.
    qreal contentHeight(qsizetype count, qreal visibleHeight) const;

    QRectF cellRect(qsizetype index) const;
    QRectF imageRect(qsizetype index) const;
    QRectF selectionRect(qsizetype index) const;
    // `picture` shrunk (never grown) to fit the picture box, its aspect
    // kept, centred in the box.
    QRectF pictureRect(qsizetype index, const QSizeF &picture) const;
    // The caption's box, its bottom `tallestCaptionHeight` below the gap
    // under the picture box, so captions of every cell in a row line up.
    QRectF captionRect(qsizetype index, qreal captionHeight, qreal tallestCaptionHeight) const;

    // The item of `count` whose cell holds the point; none right of the last
    // column or past the last item.
    std::optional<qsizetype> indexAtPoint(const QPointF &point, qsizetype count) const;

    enum class Move { Up, Down, Left, Right };
    // The item an arrow key moves the selection to, from `selection` (none
    // counts as the first cell); none when that cell holds no item.
    std::optional<qsizetype> indexAfterMove(Move move, std::optional<qsizetype> selection, qsizetype count) const;

private:
    std::optional<qsizetype> indexAt(qsizetype row, qsizetype column, qsizetype count) const;

    QSizeF m_cellSize = DefaultCellSize;
    QSizeF m_imageRectSize = DefaultImageRectSize;
    qreal m_cellMargins = DefaultCellMargins;
    qsizetype m_visibleColumns = 3;
};
