#pragma once

#include <QList>
#include <QMargins>
#include <QMarginsF>
#include <QRectF>
#include <QSize>
#include <QSizeF>

class CalendarLayout;
class PrintInfo;

// How a print run lays the layout's pages on sheets of paper: the pages of
// the range in steps of the print stride, each on one sheet where the paper
// inside the layout's margins holds it at the run's scale, else tiled over
// as many sheets as its size needs, row by row. Nothing prints where the
// printer cannot: a page one sheet holds inside the layout's margins, but
// not inside the printer's wider ones, is drawn as much smaller as fits
// them; tiles are what the paper holds inside the wider of the two margins
// at each edge. Sheets are counted from 1, in the order they print.
class PrintPagination
{
public:
    struct Input
    {
        // The page and its margins, in whole points.
        QSize layoutSize;
        QMargins layoutMargins;
        // The sheet and the margins the printer cannot print on, in points.
        QSizeF paperSize;
        QMarginsF printerMargins;
        // 1 prints at actual size.
        double scale = 1;
        // The layout's pages to print, in order.
        QList<int> pages;
    };

    // The layout's page as printed on the print info's paper at its scale.
    static Input inputFor(const CalendarLayout &layout, const PrintInfo &printInfo, const QList<int> &pages);

    // The pages from `start` to `end` (both included) in steps of `stride`,
    // kept within 0 ... pageCount - 1; a stride below 1 counts as 1.
    static QList<int> printableIntervals(int start, int end, int stride, int pageCount);

    explicit PrintPagination(const Input &input);

    // False when the margins leave less than a point of paper: no sheet
    // can show any of the page.
    bool isPrintable() const;
    // The part of the page one sheet shows, in page points.
    QSizeF printSize() const { return m_printSize; }
    // The share of the run's scale a sheet is drawn at: below 1 where the
    // printer's margins leave less than the layout's.
    double shrink() const { return m_shrink; }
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
    double m_shrink = 1;
    int m_horizontal = 0;
    int m_vertical = 0;
};
