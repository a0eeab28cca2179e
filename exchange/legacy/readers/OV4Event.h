#pragma once

#include "exchange/legacy/readers/OV4Duration.h"
#include "exchange/legacy/readers/OV4Generator.h"
#include "exchange/legacy/readers/OV4Instance.h"
#include "platform/values/CalendarDate.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

class OV4WalkBudget;

// One event record of an old document (the data of an "Evnt" hunk): its
// text and picture, its kind, its position on the page, its dated instances
// and its repeat generators.
struct OV4Event
{
    enum Kind {
        DatedEvent = 0,
        FloatingText = 1,
        DuplicatedFloatingText = 2,
    };

    int eKind = DatedEvent;
    quint32 lEventID = 0;
    quint16 uwNextIteratorIndex = 0;
    QList<OV4Instance> instances;
    QList<OV4Generator> iterators;
    QString eventText;
    QByteArray styleHandle;
    quint16 justification = 0;
    quint32 pictureID = 0;
    std::optional<OV4Duration> theDate;
    quint16 positionTop = 0;
    quint16 positionLeft = 0;
    quint16 positionBottom = 0;
    quint16 positionRight = 0;
    // Where the record stands among the document's event records, read or
    // not, from 1: how the user is told of it.
    int recordNumber = 0;

    // None when the record is damaged: a part runs past its end (a length
    // or a count too large), or a count is negative. Counts are checked
    // against the bytes left before room is made for them.
    static std::optional<OV4Event> read(QByteArrayView data);

    // The single instance's date; else the first normal instance's; else the
    // base date of the first generator with one; else null.
    CalendarDate eventDate() const;
    // The latest range end of the generators; the last supported day when one
    // has none; null without generators.
    CalendarDate eventRecurrenceEndDate() const;
    // Without a generator there is nothing to translate; more than one has no
    // single rule.
    bool canTranslateRecurrence() const;
    // The days the generators give from `from` to `until`, ascending and
    // without repeats, less the days of normal instances and of instances of
    // status 3; as many as the steps `budget` gives find.
    QList<CalendarDate> detachedEventDatesFrom(const CalendarDate &from, const CalendarDate &until,
                                               OV4WalkBudget &budget) const;
};
