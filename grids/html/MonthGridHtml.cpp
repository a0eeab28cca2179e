#include "grids/html/MonthGridHtml.h"

#include "elements/html/ElementHtml.h"
#include "elements/html/HtmlConstants.h"
#include "elements/html/HtmlText.h"
#include "grids/DisplayStyleCss.h"
#include "grids/Grid.h"
#include "model/Calendar.h"
#include "model/DisplayStyle.h"
#include "model/EventTitleLook.h"
#include "platform/strings/StringFormat.h"

namespace {

const QString RowStart = QStringLiteral("\n\t<tr>");
const QString RowEnd = QStringLiteral("\n\t</tr>");
const QString TableEnd = QStringLiteral("</table>");
const QString TitleHeightCss = QStringLiteral("height: %.0fpx;");
const QString CenteredDayName = QStringLiteral("<div style=\"text-align: center\">%@</div>");
const QString DayNumberEnd = QStringLiteral("<br />");
// A table grows to hold what its cells hold; each cell's content is held to
// the cell's size on the page instead, and what does not fit is cut off, as
// on the page. Its lines are as high as its own font is, not as the page's:
// cells of small calendars are barely higher than their numbers.
const QString CellContent = QStringLiteral("<div style=\"%@%@line-height: 1; overflow: hidden\">%@</div>");
const QString CellFontSize = QStringLiteral("font-size: %.0fpx; ");

QString shapeCss(const DisplayStyle *style)
{
    return style ? cssRepOfShape(*style) : QString();
}

} // namespace

QString MonthGridHtml::htmlRepresentation(Grid &grid, QVariantMap &options)
{
    if (!ElementHtml::representable(grid))
        return {};
    return MonthGridHtml(grid, options).table();
}

MonthGridHtml::MonthGridHtml(Grid &grid, QVariantMap &options)
    : m_grid(grid)
    , m_options(options)
    , m_veryBasic(options.value(DisplayItemHtmlRepVeryBasic).toBool())
    , m_start(grid.gridDrawingStartDate())
    , m_events(options)
{
}

QString MonthGridHtml::table()
{
    QString html;
    html.reserve(2048);
    // A day name read for the first time is filled in from the calendar,
    // which lays the cells out again: the names come before the cells.
    const QList<DayName> names = m_grid.showDayNames() ? dayNames() : QList<DayName>();
    // Lays out the bands with the cells when they are not.
    const GridDayShapes &cells = m_grid.dayShapes();
    // The grid's spacing parts its cells as it does on the page, where the
    // grid's own fill shows between them.
    html += ElementHtml::fragment("HtmlTableOpenTagPart",
                                  {ElementHtml::style(m_grid, m_options), cssLengthValue(m_grid.horizSpacing()),
                                   cssLengthValue(m_grid.vertSpacing())});
    if (m_grid.showTitle())
        html += titleRow();
    if (m_grid.showDayNames())
        html += dayNameRow(names);
    html += weekRows(cells);
    html += TableEnd;
    return html;
}

QString MonthGridHtml::titleRow()
{
    const double height = cssLengthValue(m_grid.monthGridTitleRect().height());
    QString css = stringWithFormat(TitleHeightCss, {height});
    if (!m_veryBasic)
        css += shapeCss(m_grid.cellDisplayStyle(GridCellKind::Title, m_start));
    const AttributedString title = m_grid.titleForDisplay();
    const std::optional<QFont> font = EventTitleLook::ofTitle(title).font;
    const QString text = heldTo(m_grid.monthGridTitleRect(), font, fontSpan(font, ElementHtml::titleText(title)));
    return ElementHtml::fragment("HtmlTableTitleCellPart", {m_grid.dayCount(), css, text});
}

QList<MonthGridHtml::DayName> MonthGridHtml::dayNames()
{
    QList<DayName> names;
    for (int column = 0; column < m_grid.dayCount(); ++column) {
        const DisplayStyle *style = m_grid.cellDisplayStyle(
            GridCellKind::DayName, m_grid.weekDayCatalogue().dateOfColumn(column, m_start));
        names.append({m_grid.attributedDayNameForGridDay(column, style), style});
    }
    return names;
}

QString MonthGridHtml::dayNameRow(const QList<DayName> &names)
{
    QString html = RowStart;
    const QList<QRectF> cells = m_grid.monthGridDayNameRects();
    for (int column = 0; column < names.size(); ++column) {
        const QRectF cell = cells.value(column);
        const AttributedString &name = names[column].name;
        const std::optional<QFont> font = EventTitleLook::ofTitle(name).font;
        const QString content =
            heldTo(cell, font, stringWithFormat(CenteredDayName, {fontSpan(font, htmlEscaped(name.string()))}));
        const QString css = m_veryBasic ? sizeCss(cell) : sizeCss(cell) + shapeCss(names[column].style);
        html += ElementHtml::fragment("HtmlTableCellPart", {css, content});
    }
    return html + RowEnd;
}

QString MonthGridHtml::weekRows(const GridDayShapes &cells)
{
    QString html;
    CalendarDate date = m_start;
    for (int week = 0; week < m_grid.weekCount() && !date.isNull(); ++week) {
        html += RowStart;
        for (int column = 0; column < m_grid.dayCount(); ++column) {
            html += dayCell(date, cells);
            date = m_grid.nextVisibleCalendarDateAfterDate(date);
        }
        html += RowEnd;
    }
    return html;
}

QString MonthGridHtml::dayCell(const CalendarDate &date, const GridDayShapes &cells)
{
    const bool inMonth = m_grid.dateInInterval(date);
    if (!inMonth && !m_grid.showNonIntervalDays())
        return ElementHtml::fragment("HtmlTableCellPart", {QString(), QString()});

    const DisplayStyle *style = m_grid.cellDisplayStyle(m_grid.dayCellKind(date), date);
    const GridDayShape *shape = cells.dayForDate(date);
    const QRectF cell = shape ? shape->rect : QRectF();
    const std::optional<QFont> font = style ? std::optional<QFont>(style->textFont()) : std::nullopt;
    QString content = fontSpan(font, QString::number(date.dayOfMonth())) + DayNumberEnd;
    Calendar *calendar = m_grid.calendar();
    if (calendar && m_grid.showEvents() && (inMonth || m_grid.showNonIntervalEvents()))
        content += m_events.lines(calendar->eventsForDate(date));
    const QString css = m_veryBasic ? sizeCss(cell) : shapeCss(style) + sizeCss(cell);
    return ElementHtml::fragment("HtmlTableCellPart", {css, heldTo(cell, font, content)});
}

QString MonthGridHtml::heldTo(const QRectF &cell, const std::optional<QFont> &font, const QString &content)
{
    const QString fontSize = font ? stringWithFormat(CellFontSize, {cssFontSizeValue(*font)}) : QString();
    return stringWithFormat(CellContent, {sizeCss(cell), fontSize, content});
}

QString MonthGridHtml::fontSpan(const std::optional<QFont> &font, const QString &escapedText)
{
    if (!font)
        return escapedText;
    return ElementHtml::fragment("HtmlCSSFontSpanStyle",
                                 {cssFontSizeValue(*font), cssFontFamilyValue(*font), escapedText});
}

QString MonthGridHtml::sizeCss(const QRectF &cell)
{
    return ElementHtml::fragment("HtmlCSSSizePart", {cssLengthValue(cell.width()), cssLengthValue(cell.height())});
}
