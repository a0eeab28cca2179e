/*
 * Turns a calendar's stored events into the text of a tab- or comma-separated file.
 * exportedEvents() takes a sorted snapshot of what the rows need, header() gives the opening
 * lines, and appendRow() adds one event at a time to a string the caller owns, so the caller puts
 * the header first. Header and rows draw on the same date patterns, so the patterns a file states
 * are those its dates are written in.
 */
#include "exchange/eventfile/EventFileWriter.h"

#include "exchange/dates/PatternDateFormatter.h"
#include "exchange/eventfile/EventFileHeader.h"
#include "model/Calendar.h"
#include "model/CalendarEvent.h"
#include "model/Recurrence.h"
#include "platform/strings/LocalizedString.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>

namespace {

const QString LineEnd = QStringLiteral("\r\n");

// The description texts are to be comments of one line; a translation that
// forgot is mended rather than read back as a damaged row.
QString descriptionLine(EventFileFormat format)
{
    QString text = ovString(format == EventFileFormat::TabSeparated ? QStringLiteral("ImportExportTabDelimFormatDesc")
                                                                      : QStringLiteral("ImportExportCSVFormatDesc"));
    // CR goes first so that a CR LF pair becomes one space, not two. Trimming comes before the
    // test for "#", which a leading blank would otherwise hide: " # Events" ends as "# Events",
    // "Events" as "#Events".
    text.remove(u'\r');
    text.replace(u'\n', u' ');
    text = text.trimmed();
    if (!text.startsWith(u'#'))
        text.prepend(u'#');
    return text + LineEnd;
}

} // namespace

EventFileWriter::EventFileWriter(EventFileFormat format, const EventDatePatterns &patterns)
    : m_format(format)
    , m_patterns(patterns)
{
}

// Start, title and end are held by value, but the rule still belongs to the calendar's event, so
// the events must stay alive and unchanged until the last row is written.
QList<EventFileWriter::ExportedEvent> EventFileWriter::exportedEvents(const Calendar &calendar)
{
    const QList<ManagedObject *> stored = calendar.allEvents();
    QList<ExportedEvent> events;
    events.reserve(stored.size());
    for (const ManagedObject *object : stored) {
        const auto *event = dynamic_cast<const Event *>(object);
        const int type = event ? event->type() : Event::EventType;
        // An object that is no Event was given EventType above and is dropped here too, so the
        // pointer is not null past this line.
        if (type != Event::CalendarEventType && type != Event::DetachedEventType)
            continue;
        // A detached occurrence has no rule of its own.
        const Recurrence *rule =
            type == Event::CalendarEventType ? static_cast<const CalendarEvent *>(event)->recurrence() : nullptr;
        events.append({event->startDateAndTime(), event->title(), event->endDateAndTime(), event->allDay(),
                       rule && rule->recurs() ? rule : nullptr});
    }
    // Events with equal start and title keep the order allEvents() gave them.
    std::stable_sort(events.begin(), events.end(), [](const ExportedEvent &a, const ExportedEvent &b) {
        if (a.start != b.start)
            return a.start < b.start;
        return a.title < b.title;
    });
    return events;
}

QString EventFileWriter::header() const
{
    return descriptionLine(m_format) + EventFileHeader::lines(m_patterns);
}

// Escaping and quoting are separate: 5" nail becomes 5\" nail without outer quotes, while Tea, 5"
// becomes "Tea, 5\"". A line break is written as it is inside the quotes, so one row can span
// several lines.
void EventFileWriter::appendTitleField(QString &text, QStringView title)
{
    const bool quoted = title.isEmpty() || title.startsWith(u'#')
        || std::any_of(title.cbegin(), title.cend(),
                       [](QChar c) { return c == u'\n' || c == u'\r' || c == u',' || c == u'\t'; });
    if (quoted)
        text += u'"';
    // The title is copied in runs between the characters that need a backslash.
    qsizetype runStart = 0;
    for (qsizetype at = 0; at < title.size(); ++at) {
        const QChar c = title.at(at);
        if (c != u'\\' && c != u'"')
            continue;
        text.append(title.sliced(runStart, at - runStart));
        text += u'\\';
        text += c;
        runStart = at + 1;
    }
    // The rest after the last escaped character, or the whole title when there was none. It is
    // empty when the title ends in an escaped character.
    text.append(title.sliced(runStart));
    if (quoted)
        text += u'"';
}

// The field is copied unescaped, so it must hold no quote and, in the tab form, no tab or line
// break. A rule part such as BYDAY=MO,WE gets quotes in the comma form and none in the tab form.
void EventFileWriter::appendOptionalField(QString &text, const QString &field, Quoting quoting) const
{
    const bool quoted = m_format == EventFileFormat::CommaSeparated
        && (quoting == Quoting::Always || field.contains(u','));
    text += fieldDelimiter(m_format);
    if (quoted)
        text += u'"';
    text += field;
    if (quoted)
        text += u'"';
}

void EventFileWriter::appendRow(QString &text, const ExportedEvent &event) const
{
    const DatePattern &dates = event.allDay ? m_patterns.allDay : m_patterns.timed;
    const QChar delimiter = fieldDelimiter(m_format);
    appendTitleField(text, event.title);
    text += delimiter;
    text += event.allDay ? u'1' : u'0';
    text += delimiter;
    dates.appendFormatted(text, event.start);
    text += delimiter;
    dates.appendFormatted(text, event.end);
    // A single event's row stops after its end date, with no empty fields for rule and exceptions;
    // a series without exceptions stops after its rule.
    if (event.rule) {
        // Rule dates are days, in the all-day pattern, whatever the event.
        static const DateNames noNamesRead{QLocale::c()};
        const PatternDateFormatter ruleDates(m_patterns.allDay, noNamesRead, CalendarDate());
        appendOptionalField(text, event.rule->iCalRepresentationWithFormatter(ruleDates), Quoting::WhenItHoldsCommas);
        if (const QString exceptions = event.rule->iCalRepOfExceptionDatesWithFormatter(ruleDates);
            !exceptions.isEmpty())
            appendOptionalField(text, exceptions, Quoting::Always);
    }
    text += LineEnd;
}
