#pragma once

#include "model/SeriesSetterGuards.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

class CalendarEvent;
class Event;
class RecurringEvent;

// The question a change of the start, end or title of a repeating event asks:
// only this occurrence, the whole series (asked on the master) or all future
// occurrences (asked on a generated occurrence), or no change at all. The
// setters of the master and of its occurrences hand their value here; the
// answer detaches the occurrence, carries the change to the series or splits
// the series (SeriesEditor).
//
// Nothing is asked while the undo manager undoes or redoes, the master's start
// included: an answer given then could leave the history and the data out of
// step (a cancel keeps a value the history believes restored, a detach adds
// objects to the redo step), and the series itself comes back through the
// store's own history.
class SeriesChangeQuestion
{
public:
    static void changeMaster(CalendarEvent &master, SeriesField field, const QVariant &value, SeriesSetterGuards &guards);
    static void changeOccurrence(RecurringEvent &occurrence, SeriesField field, const QVariant &value,
                                 SeriesSetterGuards &guards);
    // A new rule from one occurrence makes it and everything after it a new
    // series, once the user agrees.
    static void changeOccurrenceRule(RecurringEvent &occurrence, const QVariantMap &values);

    // The setter of `Event` itself for the field, whatever the event's kind.
    static void applyBaseSetter(Event &event, SeriesField field, const QVariant &value);
    // The field a key-value key names; none for other keys.
    static bool fieldForKey(const QString &key, SeriesField *field);
    static QString keyForField(SeriesField field);
};
