#pragma once

#include <QList>
#include <QMargins>
#include <QRectF>
#include <QSize>
#include <QSizeF>

// How a print run lays the layout's pages on sheets of paper: the pages of
// the range in steps of the print stride, each tiled over as many sheets as
// its size needs at the run's scale, row by row. Sheets are counted from 1,
// in the order they print.
class PrintPagination
{
public:
    struct Input
    {
        // The page and its margins, in whole points.
        QSize layoutSize;
        QMargins layoutMargins;
        // The sheet, in points.
        QSizeF paperSize;
        // 1 prints at actual size.
        double scale = 1;
        // The layout's pages to print, in order.
        QList<int> pages;
    };

    // The pages from `start` to `end` (both included) in steps of `stride`,
    // kept within 0 ... pageCount - 1; a stride below 1 counts as 1.
    static QList<int> printableIntervals(int start, int end, int stride, int pageCount);

    explicit PrintPagination(const Input &input);

    // False when the layout's margins leave less than a point of paper: no
    // sheet can show any of the page.
    bool isPrintable() const;
    // The part of the page one sheet shows, in page points.
    QSizeF printSize() const { return m_printSize; }
    int printHorizPageCount() const { return m_horizontal; }
    int printVertPageCount() const { return m_vertical; }
    // Every sheet of the run; 0 when it is not printable.
    int sheetCount() const;

    struct Sheet
    {
        int layoutPage = 0;
        // On the page, in page points.
        QRectF rect;
    };
    // `number` from 1 to sheetCount().
    Sheet rectForPage(int number) const;

private:
    QList<int> m_pages;
    QSizeF m_printSize;
    int m_horizontal = 0;
    int m_vertical = 0;
};
