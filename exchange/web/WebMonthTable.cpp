/*
 * Builds the markup of one table from a span of dates, a row for each week. html walks the days
 * and keeps track of whether a row is open; dayText gathers a day's events from the calendar and
 * eventLine formats each one. Pictures come through the callback given to the constructor, so this
 * code writes no files itself. The caller's keepGoing can end the walk early, and the open row is
 * then filled up and closed as at a normal end.
 */
#include "exchange/web/WebMonthTable.h"

#include "elements/html/ElementHtml.h"
#include "elements/html/HtmlText.h"
#include "model/Calendar.h"
#include "model/DayEvents.h"
#include "model/DisplayStyle.h"
#include "model/Event.h"

namespace {

// Columns are weekday numbers from 0 to 6, compared with dayOfWeek() and passed to weekDayName().
// A row closes at Saturday, so the blank counts below are right just for weeks that begin on
// Sunday.
constexpr int Sunday = 0;
constexpr int Saturday = 6;

} // namespace

WebMonthTable::WebMonthTable(Calendar &calendar, bool veryBasic, EventPicture eventPicture)
    : m_calendar(calendar)
    , m_veryBasic(veryBasic)
    , m_eventPicture(std::move(eventPicture))
{
}

// `cancelled` is set to true on a stop but not cleared at the start, so the caller passes it in as
// false.
QString WebMonthTable::html(const CalendarDate &first, const CalendarDate &last, const QString &pictureLink,
                            const std::function<bool()> &keepGoing, bool &cancelled)
{
    QString table = ElementHtml::fragment("HtmlOV4TableHeader", {});
    if (!pictureLink.isEmpty())
        table += ElementHtml::fragment("HtmlOV4TableImageCell", {htmlLinkAttribute(pictureLink)});
    const QString title = m_calendar.monthName(first.monthOfYear()) + QLatin1Char(' ') + QString::number(first.yearOfCommonEra());
    table += ElementHtml::fragment("HtmlOV4TableTitleCell", {htmlEscaped(title)});
    table += QStringLiteral("\t<tr>\n");
    for (int weekday = Sunday; weekday <= Saturday; ++weekday)
        table += ElementHtml::fragment("HtmlOV4TableDayNameCell", {htmlEscaped(m_calendar.weekDayName(weekday))});
    table += QStringLiteral("\t</tr>\n\t<tr>\n");
    bool rowOpen = true;
    // The days between the start of the week and the first date: a span starting on a Wednesday,
    // in a week starting on Sunday, gives 3, handed to one blank cell as its count.
    const int leadingBlanks = first.dayNumber() - first.firstDayOfWeek().dayNumber();
    if (leadingBlanks > 0)
        table += ElementHtml::fragment("HtmlOV4TableBlankCell", {leadingBlanks});
    CalendarDate day = first;
    for (; day.dayNumber() <= last.dayNumber(); day = day.dateByAddingOneDay()) {
        if (!keepGoing()) {
            cancelled = true;
            break;
        }
        // A row is opened when a day needs it, not when the last one closes, so a span ending on a
        // Saturday leaves no empty row behind.
        if (!rowOpen) {
            table += QStringLiteral("\t<tr>\n");
            rowOpen = true;
        }
        table += ElementHtml::fragment("HtmlOV4TableDayCell", {dayText(day)});
        if (day.dayOfWeek() == Saturday) {
            table += QStringLiteral("\t</tr>\n");
            rowOpen = false;
        }
    }
    // The week's remaining days are blank, after the last day or where the
    // table was stopped.
    if (rowOpen) {
        // `day` stands one past the last day written, hence the step back: after a Tuesday, 6 - 2
        // leaves 4 blanks. If the stop came before the first day there is no such day, and the row
        // needs 7 less its leading blanks.
        const bool wroteADay = day.dayNumber() > first.dayNumber();
        const int trailingBlanks = wroteADay ? Saturday - day.dateBySubtractingOneDay().dayOfWeek() : 7 - leadingBlanks;
        if (trailingBlanks > 0)
            table += ElementHtml::fragment("HtmlOV4TableBlankCell", {trailingBlanks});
        table += QStringLiteral("\t</tr>\n");
    }
    table += ElementHtml::fragment("HtmlOV4TableFooter", {});
    return table;
}

QString WebMonthTable::dayText(const CalendarDate &day)
{
    QString text = QStringLiteral(" <strong>%1</strong><br>").arg(day.dayOfMonth());
    const DayEvents events = m_calendar.eventsForDate(day);
    for (const Event *event : events.allDayEvents)
        text += eventLine(*event);
    for (const Event *event : events.timedEvents)
        text += eventLine(*event);
    return text;
}

QString WebMonthTable::eventLine(const Event &event) const
{
    const QString title = htmlEscapedWithLineBreaks(event.title());
    // An empty std::function throws when called, so it is tested first. On a very basic page the
    // callback is not called at all, which matters because WebPageWriter's one writes the picture
    // file.
    const QString pictureLink = m_veryBasic || !m_eventPicture ? QString() : m_eventPicture(event);
    const QString picture = pictureLink.isEmpty() ? QString() : htmlImageTag(pictureLink);
    const std::optional<QFont> font = m_veryBasic ? std::nullopt : event.font();
    if (!font)
        return title + picture + QStringLiteral("<br>");
    // Both values go in with a single arg call, so a percent sign in the family name is not taken
    // for a place marker. The size is rounded to whole points.
    QString style = QStringLiteral("font-size: %1pt; font-family: %2")
                        .arg(QString::number(cssFontSizeValue(*font), 'f', 0), cssFontFamilyValue(*font));
    const DisplayStyle *displayStyle = event.displayStyle();
    if (displayStyle && displayStyle->fillMode() != 0) {
        // A colour with no CSS value leaves the font style as it is.
        if (const std::optional<QString> color = cssColorValue(displayStyle->fillColor()))
            style = QStringLiteral("background: %1; ").arg(*color) + style;
    }
    // Every part of the style is made safe for the quoted attribute already.
    return QStringLiteral("<span style=\"%1\">%2</span>%3<br>").arg(style, title, picture);
}
