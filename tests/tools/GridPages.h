#pragma once

#include "EventLines.h"

#include "document/CalendarDocument.h"
#include "elements/drawing/ElementDrawingCache.h"

#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class CalendarEvent;
class CalendarLayout;
class CellGrid;
class OutputPageScope;
class QIODevice;
class QPainter;

// A calendar document over some months, weeks or days with one layout of
// that interval whose page holds one grid of its kind (a month, week or day
// grid) in its built-in look filling the page, and events as an events file
// gives them: what the page renderer, its tests and the page benchmarks
// draw. Pages are drawn by the code the program draws its pages with: the
// layout's background, then each element of the page through its drawing
// cache, as a picture export (at one pixel per point) or as vector output
// (PDF).
class GridPages
{
public:
    enum class Kind {
        Month,
        Week,
        Day,
    };

    struct Setup
    {
        // The first month (any day of it) for month grids; the first day
        // shown for week and day grids.
        CalendarDate first;
        int pages = 1;
        QSizeF pageSize{792, 612};
        // 0 = Sunday ... 6; the grid's own for a month or day grid when not
        // given, the first day's for a week grid (so that it shows first).
        std::optional<int> weekStart{};
        Kind kind = Kind::Month;
    };

    explicit GridPages(const Setup &setup);
    ~GridPages();
    GridPages(const GridPages &) = delete;
    GridPages &operator=(const GridPages &) = delete;

    // Each as a user's new event in its built-in look, with its rule's
    // occurrences; in the order of the lines.
    QList<CalendarEvent *> addEvents(const QList<EventLine> &lines);

    int pageCount() const { return m_setup.pages; }
    QSizeF pageSize() const { return m_setup.pageSize; }
    // Shows the page (0 for the first) for output, as printing does: no
    // undo step, and the user's page comes back when this goes.
    void showPage(int page);
    // The page shown, drawn on `painter` in points.
    void drawPage(QPainter &painter, ElementDrawingCache::Output output);
    // Shows the page and exports it as a picture at 100 %: one pixel a point.
    QImage pagePicture(int page);
    // Shows the page and draws it as printing does (vector output, pictures
    // at full resolution) on a picture of `pixelsPerPoint` pixels a point.
    QImage printedPicture(int page, qreal pixelsPerPoint);
    // Every page, one PDF page each; `pageDrawn` is told of each after it is
    // drawn. False when the device cannot take it.
    bool writePdf(QIODevice &device, const std::function<void(int page)> &pageDrawn = {});

    // What the page shown holds as last drawn: "page YYYY-MM" for a month,
    // "page YYYY-MM-DD" (its first day shown) for a week or a day; a line
    // per row of its drawn dates (YYYYMMDD, by spaces); a line per day that
    // shows events or overflowed: its date, the titles drawn in drawing order
    // (the last one cut short when the day overflowed), "+N" for the N of its
    // events left out, and for a day that overflowed its sign in brackets
    // ("[badge]", "[count]", "[mark]", "[cut title]" where the cut title
    // says it, "[none]" for none), by tabs.
    QString dumpOfShownPage();

    CalendarDocument &document() { return m_document; }
    CalendarLayout &layout() { return *m_layout; }
    CellGrid &grid() { return *m_grid; }

private:
    void makeGrid();
    // The last day the pages show.
    CalendarDate lastDay() const;
    // A day that the layout's page for page `page` holds.
    CalendarDate dayOnPage(int page) const;

    Setup m_setup;
    CalendarDocument m_document;
    CalendarLayout *m_layout = nullptr;
    CellGrid *m_grid = nullptr;
    std::unique_ptr<OutputPageScope> m_shownPage;
};
