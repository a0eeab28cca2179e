#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <libical/ical.h>

#include <cstdio>
#include <memory>
#include <vector>

// The reference of a calendar file's import: libical reads the file at
// `path` and expands every rule up to `end` (a date-time as the file writes
// one), keeping each occurrence's start and end. Answers an exit status.
inline int libicalExpand(const QString &path, const QByteArray &end)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray text = file.readAll();
    const std::unique_ptr<icalcomponent, decltype(&icalcomponent_free)> calendar(
        icalparser_parse_string(text.constData()), &icalcomponent_free);
    if (!calendar)
        return 1;
    const icaltimetype last = icaltime_from_string(end.constData());
    struct Occurrence
    {
        icaltimetype start;
        icaltimetype end;
    };
    std::vector<Occurrence> occurrences;
    for (icalcomponent *event = icalcomponent_get_first_component(calendar.get(), ICAL_VEVENT_COMPONENT); event;
         event = icalcomponent_get_next_component(calendar.get(), ICAL_VEVENT_COMPONENT)) {
        const icaltimetype start = icalcomponent_get_dtstart(event);
        const icaldurationtype length = icaltime_subtract(icalcomponent_get_dtend(event), start);
        icalproperty *rule = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY);
        if (!rule) {
            occurrences.push_back({start, icaltime_add(start, length)});
            continue;
        }
        icalrecur_iterator *days = icalrecur_iterator_new(icalproperty_get_rrule(rule), start);
        for (icaltimetype day = icalrecur_iterator_next(days);
             !icaltime_is_null_time(day) && icaltime_compare(day, last) < 0; day = icalrecur_iterator_next(days))
            occurrences.push_back({day, icaltime_add(day, length)});
        icalrecur_iterator_free(days);
    }
    std::printf("%zu occurrences\n", occurrences.size());
    return 0;
}
