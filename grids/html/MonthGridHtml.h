#pragma once

#include "grids/html/EventLinesHtml.h"
#include "platform/text/AttributedString.h"
#include "platform/values/CalendarDate.h"

#include <QFont>
#include <QRectF>
#include <QString>
#include <QVariantMap>

#include <optional>

class DisplayStyle;
class Grid;
class GridDayShapes;

// A month grid on a published page, as an HTML table: a title row, a row of
// day names and a row per drawn week of day cells, each with its day number
// and its events (EventLinesHtml). The table is the grid's block, placed,
// sized, framed and filled as any page element's (ElementHtml); each cell has
// the size of its cell on the page and, unless "veryBasicHtml", its display
// style's frame and background (cssRepOfShape). The bands and cells are those
// of the grid's last layout, made first when there is none.
//
// The markup is that of the "OVWebExportStrings" fragments. Everything of the
// document that reaches it is made safe (HtmlText.h): the title, day names
// and event titles escaped, colours "#RRGGBB", sizes numbers, font names
// quoted and stripped of what could end the quotes.
//
// Days outside the month are empty cells unless the grid shows them; their
// events follow showNonIntervalEvents as on the grid's page.
class MonthGridHtml
{
public:
    // Empty for a grid that is no block of a page (turned, or framed in a
    // shape other than the rounded rectangles). The options are those of
    // HtmlConstants.h; they take the pictures written and those that could
    // not be.
    static QString htmlRepresentation(Grid &grid, QVariantMap &options);

private:
    MonthGridHtml(Grid &grid, QVariantMap &options);

    struct DayName
    {
        AttributedString name;
        const DisplayStyle *style;
    };

    QString table();
    QString titleRow();
    // The names over the shown columns, each with the style of its cell.
    QList<DayName> dayNames();
    QString dayNameRow(const QList<DayName> &names);
    QString weekRows(const GridDayShapes &cells);
    QString dayCell(const CalendarDate &date, const GridDayShapes &cells);
    // A text (already escaped) in its font, when it has one.
    static QString fontSpan(const std::optional<QFont> &font, const QString &escapedText);
    // The content in a block of the cell's size that it cannot grow, its
    // lines set in the cell's font.
    static QString heldTo(const QRectF &cell, const std::optional<QFont> &font, const QString &content);
    // The size declarations of a cell.
    static QString sizeCss(const QRectF &cell);

    Grid &m_grid;
    QVariantMap &m_options;
    const bool m_veryBasic;
    const CalendarDate m_start;
    EventLinesHtml m_events;
};
