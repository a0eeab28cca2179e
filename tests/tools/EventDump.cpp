/*
 * Turns a calendar's contents into plain text that can be compared line by line. storedEvents
 * filters the calendar's objects down to events, writes each as nine tab-joined fields and sorts
 * the lines, so the order in which the calendar hands them out doesn't show. days instead asks the
 * calendar for one day after another and lists the titles it answers with. Both pass titles
 * through escaped, which keeps a tab or line break inside a title from reading as a separator.
 */
#include "EventDump.h"

#include "model/Calendar.h"
#include "model/CalendarEvent.h"
#include "model/DisplayStyle.h"
#include "model/ICalendarDateFormatter.h"
#include "model/Recurrence.h"

#include <QStringList>

#include <algorithm>
#include <tuple>

namespace {

// A null rule means the event does not repeat. storedEvents passes null also for a recurrence that
// does not recur, so such an event counts as single.
QString kindOf(const Event &event, const Recurrence *rule)
{
    if (event.type() == Event::DetachedEventType)
        return QStringLiteral("detached");
    return rule ? QStringLiteral("series") : QStringLiteral("single");
}

// The event's all-day flag picks the form, not the date, so both ends of one event come out
// equally long.
QString boundary(const Event &event, const CalendarDate &date)
{
    return event.allDay() ? date.descriptionDateOnly() : date.descriptionNoTimeZone();
}

QString fillOf(const Event &event)
{
    // A missing style and an invalid colour both give an empty field. Upper case leaves one
    // spelling per colour: #ff8000 becomes #FF8000.
    const DisplayStyle *style = event.displayStyle();
    return style && style->fillColor().isValid() ? style->fillColor().name(QColor::HexRgb).toUpper() : QString();
}

// A finished line with its sort keys beside it. The text can't be sorted on directly, since it
// begins with the kind and not the start.
struct DumpLine
{
    CalendarDate start;
    QString title;
    QString text;
};

} // namespace

QString EventDump::escaped(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // The backslash is doubled too, so a real tab (\t in the output) stays distinct from a
        // typed backslash and t (\\t).
        switch (c.unicode()) {
        case u'\\': out += QStringLiteral("\\\\"); break;
        case u'\t': out += QStringLiteral("\\t"); break;
        case u'\n': out += QStringLiteral("\\n"); break;
        case u'\r': out += QStringLiteral("\\r"); break;
        default: out += c; break;
        }
    }
    return out;
}

QString EventDump::storedEvents(const Calendar &calendar)
{
    const ICalendarDateFormatter iCalendarDates;
    std::vector<DumpLine> lines;
    for (ManagedObject *object : calendar.allEvents()) {
        const auto *event = dynamic_cast<const Event *>(object);
        if (!event || (event->type() != Event::CalendarEventType && event->type() != Event::DetachedEventType))
            continue;
        const auto *master = dynamic_cast<const CalendarEvent *>(event);
        // Stays null unless the event is a CalendarEvent with a recurrence that recurs; the rule
        // and exception fields are then empty.
        const Recurrence *rule = master && master->recurrence() && master->recurrence()->recurs() ? master->recurrence()
                                                                                                   : nullptr;
        const QStringList fields{kindOf(*event, rule),
                                 event->allDay() ? QStringLiteral("1") : QStringLiteral("0"),
                                 boundary(*event, event->startDateAndTime()),
                                 boundary(*event, event->endDateAndTime()),
                                 escaped(event->title()),
                                 rule ? rule->iCalRepresentationWithFormatter(iCalendarDates) : QString(),
                                 rule ? rule->iCalRepOfExceptionDatesWithFormatter(iCalendarDates) : QString(),
                                 escaped(event->syncServicesID()),
                                 fillOf(*event)};
        // Empty fields keep their tabs, so a line has nine columns whatever the event lacks.
        lines.push_back({event->startDateAndTime(), event->title(), fields.join(u'\t')});
    }
    std::sort(lines.begin(), lines.end(), [](const DumpLine &a, const DumpLine &b) {
        // With the text as last key, events that tie on start and title still get a fixed order;
        // any that tie on all three give identical lines.
        return std::tie(a.start, a.title, a.text) < std::tie(b.start, b.title, b.text);
    });
    QStringList texts;
    for (const DumpLine &line : lines)
        texts.append(line.text);
    return texts.join(u'\n');
}

QString EventDump::days(Calendar &calendar, const CalendarDate &first, const CalendarDate &last)
{
    QStringList lines;
    // Starting from the beginning of the day lets the last day count whatever time `last` carries.
    // A null day ends the loop.
    for (CalendarDate day = first.beginningOfDay(); !day.isNull() && day <= last; day = day.dateByAddingOneDay()) {
        const DayEvents events = calendar.eventsForDate(day);
        if (events.isEmpty())
            continue;
        QStringList fields{day.descriptionDateOnly()};
        for (const QList<Event *> *list : {&events.allDayEvents, &events.timedEvents})
            for (const Event *event : *list)
                fields.append(escaped(event->title()));
        lines.append(fields.join(u'\t'));
    }
    return lines.join(u'\n');
}
