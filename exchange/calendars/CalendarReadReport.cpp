/*
 * Gathers what each calendar read could not bring in, one call of add() per calendar, then writes
 * the totals into the import's report with tell(). Nothing is cleared in between, so the totals
 * grow with every calendar added.
 */
#include "exchange/calendars/CalendarReadReport.h"

void CalendarReadReport::add(const ImportedCalendar &read)
{
    m_read.invalidLines.append(read.skipped);
    m_read.droppedLines.append(read.droppedLines);
    m_read.datesLeftOutLines.append(read.datesLeftOutLines);
    m_read.replacedLines.append(read.replaced);
    m_read.droppedRuleLines.append(read.droppedRules);
    m_read.expandedSeries += read.expandedSeries;
    m_read.cutSeries.append(read.cutSeries);
    m_read.endBeforeStartLines.append(read.endsBeforeStarts);
    for (const QString &zone : read.unknownZones)
        m_unknownZones.add(zone);
    for (const QString &zone : read.costlyZones)
        m_costlyZones.add(zone);
}

// Lines the import itself already found invalid stay, after those of the reading; the other fields
// set here are overwritten. A second call would put the reading's invalid lines in twice.
void CalendarReadReport::tell(ImportReport &report) const
{
    report.invalidLines = m_read.invalidLines + report.invalidLines;
    report.invalidPlaces = ImportReport::Places::Events;
    report.droppedLines = m_read.droppedLines;
    report.datesLeftOutLines = m_read.datesLeftOutLines;
    report.replacedLines = m_read.replacedLines;
    report.droppedRuleLines = m_read.droppedRuleLines;
    report.expandedSeries = m_read.expandedSeries;
    report.cutSeries = m_read.cutSeries;
    report.endBeforeStartLines = m_read.endBeforeStartLines;
    report.unknownZones = m_unknownZones.names();
    report.costlyZones = m_costlyZones.names();
}
