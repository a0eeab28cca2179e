#pragma once

#include "document/DocumentError.h"
#include "exchange/import/CutSeries.h"
#include "model/RecurrenceRule.h"
#include "platform/values/CalendarDate.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// A changed occurrence of an imported series: it becomes a detached event of
// the series in place of the occurrence that was due on `original`.
struct ImportedOccurrence
{
    CalendarDate original;
    CalendarDate start;
    CalendarDate end;
    QString title;
};

// One event as a source gives it, in the model's terms (wall-clock dates,
// the rule as the model holds it), read off the main thread and applied on
// it. `syncIdentifier` lets a later import find and update the event.
struct ImportedEvent
{
    QString syncIdentifier;
    QString title;
    bool allDay = false;
    // Its end was written before its start: it ends as it starts.
    bool endBeforeStart = false;
    CalendarDate start;
    // For an all-day event the end of its last day.
    CalendarDate end;
    // Shared, not held: most records have none, and a rule outweighs the
    // rest of a record, of which a file can give hundreds of thousands.
    std::shared_ptr<const RecurrenceRule> rule;
    QList<ImportedOccurrence> detached;
    // The fill of its look, where the source gives one.
    std::optional<QColor> fill;
    // Where the source has it (the line its component starts on, or the
    // number of its card), for reports.
    int position = 0;
};

// What reading one source gave: its events and what it could not bring in.
struct ImportedCalendar
{
    QString name;
    QList<ImportedEvent> events;
    // Components or cards that were damaged, by position.
    QList<int> skipped;
    // Lines that could not be read, left out of what they belong to.
    QList<int> droppedLines;
    // Lines of dates added or left out past the most one text lists, whose
    // dates past it were left out.
    QList<int> datesLeftOutLines;
    // Events given again in a later version, which stands in their place,
    // by position.
    QList<int> replaced;
    // Events whose repeat was written but could not be read, brought in
    // alone on their start, by position.
    QList<int> droppedRules;
    // Series whose rules the model cannot hold, brought in as copies.
    int expandedSeries = 0;
    // Expanded series that a limit cut short.
    QList<CutSeries> cutSeries;
    // Zones named but not known; their times were kept as written.
    QStringList unknownZones;
    // Zones the text defines that would take more work to read through than
    // an import allows; their times were kept as written.
    QStringList costlyZones;
    // Events whose end was written before their start, by position.
    QList<int> endsBeforeStarts;
    // Why the whole source was refused; nothing of it is applied then.
    QString refusal;
    // What the refusal tells the user.
    DocumentErrorCode refusalCode = DocumentErrorCode::EventFileUnreadable;

    DocumentError refusalError() const { return DocumentError::make(refusalCode, name, refusal); }
};
