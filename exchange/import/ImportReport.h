#pragma once

#include "document/DocumentError.h"
#include "exchange/import/CutSeries.h"

#include <QList>
#include <QStringList>

#include <optional>

// What one import did, for the alerts at its end and for the tools that
// drive imports. Line numbers count from 1.
struct ImportReport
{
    // What the places of a source that could not be read are.
    enum class Places {
        // Rows of a text file.
        Rows,
        // Events of a calendar file.
        Events,
    };

    int created = 0;
    // Events that were there before and took the source's values.
    int updated = 0;
    // Rows (or events) that were read but made nothing, by the first line of
    // each.
    QList<int> invalidLines;
    Places invalidPlaces = Places::Rows;
    // Lines that could not be read, left out of what they belong to.
    QList<int> droppedLines;
    // Lines whose dates (added to a series or left out of it) past the most
    // one source lists were left out.
    QList<int> datesLeftOutLines;
    // Valid rows (and changed occurrences) whose dates lie outside the
    // calendar: counted, not made.
    int outside = 0;
    // Where the events stand in the source (a line, a component, a card)
    // that were left out as the import was cut short at what one import may
    // add (ImportAllowance); an event that stands for several records once.
    QList<int> leftOut;
    // How many single events that is.
    qint64 mostEvents = 0;
    // Rows made without their repeat rule, which could not be used.
    QList<int> droppedRuleLines;
    // Events given again in a later version: the earlier copies, left out.
    QList<int> replacedLines;
    // Events whose titles were longer than any page shows, cut.
    QList<int> cutTitleLines;
    // Series brought in as copies, their rules being more than events hold.
    int expandedSeries = 0;
    // Of those, the ones a limit cut short.
    QList<CutSeries> cutSeries;
    // Time zones the source named that are not known; their times were kept.
    QStringList unknownZones;
    // Time zones whose rules take more work to read through than an import
    // allows; their times were kept as written.
    QStringList costlyZones;
    // Events whose end came before their start, made to end as they start.
    QList<int> endBeforeStartLines;
    // Calendars or address books of a server account that another server
    // keeps, which the account's credentials are not sent to: not imported.
    QStringList collectionsElsewhere;
    bool cancelled = false;
    // Why the whole source was refused, when it was; nothing changed then.
    std::optional<DocumentError> refusal;

    // Something of the source was left out at a limit of the import: events
    // past what it adds, dates past what it lists, series past their copies
    // or steps.
    bool cutShort() const { return !leftOut.isEmpty() || !datesLeftOutLines.isEmpty() || !cutSeries.isEmpty(); }

    // Rows that were valid, made or not.
    int validRows() const { return created + updated + outside + int(leftOut.size()); }
};
