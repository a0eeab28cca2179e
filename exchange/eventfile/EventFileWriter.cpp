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
#include <vector>

namespace {

const QString LineEnd = QStringLiteral("\r\n");

// The description texts are to be comments of one line; a translation that
// forgot is mended rather than read back as a damaged row.
QString descriptionLine(EventFileFormat format)
{
    QString text = ovString(format == EventFileFormat::TabSeparated ? QStringLiteral("ImportExportTabDelimFormatDesc")
                                                                      : QStringLiteral("ImportExportCSVFormatDesc"));
    text.remove(u'\r');
    text.replace(u'\n', u' ');
    text = text.trimmed();
    if (!text.startsWith(u'#'))
        text.prepend(u'#');
    return text + LineEnd;
}

const Recurrence *repeatingRule(const Event &event)
{
    const auto *master = dynamic_cast<const CalendarEvent *>(&event);
    const Recurrence *rule = master ? master->recurrence() : nullptr;
    return rule && rule->recurs() ? rule : nullptr;
}

} // namespace

EventFileWriter::EventFileWriter(EventFileFormat format, const EventDatePatterns &patterns)
    : m_format(format)
    , m_patterns(patterns)
{
}

QList<const Event *> EventFileWriter::exportedEvents(const Calendar &calendar)
{
    // Each event's start and title are read once, not at every comparison:
    // a title is made from its styled text each time it is asked for.
    struct SortedEvent
    {
        CalendarDate start;
        QString title;
        const Event *event;
    };
    std::vector<SortedEvent> sorted;
    for (const ManagedObject *object : calendar.allEvents()) {
        const auto *event = dynamic_cast<const Event *>(object);
        if (event && (event->type() == Event::CalendarEventType || event->type() == Event::DetachedEventType))
            sorted.push_back({event->startDateAndTime(), event->title(), event});
    }
    std::stable_sort(sorted.begin(), sorted.end(), [](const SortedEvent &a, const SortedEvent &b) {
        if (a.start != b.start)
            return a.start < b.start;
        return a.title < b.title;
    });
    QList<const Event *> events;
    events.reserve(qsizetype(sorted.size()));
    for (const SortedEvent &entry : sorted)
        events.append(entry.event);
    return events;
}

QString EventFileWriter::header() const
{
    return descriptionLine(m_format) + EventFileHeader::lines(m_patterns);
}

QString EventFileWriter::titleField(const QString &title)
{
    QString field = title;
    field.replace(u'\\', QLatin1String("\\\\"));
    field.replace(u'"', QLatin1String("\\\""));
    const bool quoted = field.isEmpty() || field.startsWith(u'#')
        || std::any_of(field.cbegin(), field.cend(),
                       [](QChar c) { return c == u'\n' || c == u'\r' || c == u',' || c == u'\t'; });
    return quoted ? u'"' + field + u'"' : field;
}

QString EventFileWriter::optionalField(const QString &text, Quoting quoting) const
{
    const bool quoted = m_format == EventFileFormat::CommaSeparated
        && (quoting == Quoting::Always || text.contains(u','));
    return fieldDelimiter(m_format) + (quoted ? u'"' + text + u'"' : text);
}

QString EventFileWriter::row(const Event &event) const
{
    const DatePattern &dates = event.allDay() ? m_patterns.allDay : m_patterns.timed;
    const QChar delimiter = fieldDelimiter(m_format);
    QString line = titleField(event.title()) + delimiter + (event.allDay() ? u'1' : u'0') + delimiter
        + dates.format(event.startDateAndTime()) + delimiter + dates.format(event.endDateAndTime());
    if (const Recurrence *rule = repeatingRule(event)) {
        // Rule dates are days, in the all-day pattern, whatever the event.
        static const DateNames noNamesRead{QLocale::c()};
        const PatternDateFormatter ruleDates(m_patterns.allDay, noNamesRead, CalendarDate());
        line += optionalField(rule->iCalRepresentationWithFormatter(ruleDates), Quoting::WhenItHoldsCommas);
        if (const QString exceptions = rule->iCalRepOfExceptionDatesWithFormatter(ruleDates); !exceptions.isEmpty())
            line += optionalField(exceptions, Quoting::Always);
    }
    return line + LineEnd;
}
