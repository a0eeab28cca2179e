/*
 * Turns the report of an ended import into at most one alert. whatWasLeftOut() gathers a paragraph
 * for each kind of loss, present() adds those for events that came in altered, and the first case
 * that fits, from no events found down to changes alone, picks the title. A kind with nothing to
 * tell yields an empty text or list, dropped before the paragraphs are joined, since an empty
 * paragraph list is what keeps present() silent.
 */
#include "exchange/import/ImportOutcomeAlert.h"

#include "exchange/ExchangeConstants.h"
#include "exchange/calendars/ICalendarLineReader.h"
#include "exchange/import/ImportReport.h"
#include "exchange/import/ImportTexts.h"
#include "exchange/import/ImportedTitle.h"
#include "platform/prompt/Prompter.h"
#include "platform/strings/LocalizedString.h"
#include "platform/strings/StringFormat.h"

#include <QStringList>

#include <algorithm>

namespace {

// Gives an empty string for no lines, so callers can list every kind without asking first and
// strip the empty ones with removeAll().
QString linesText(const QString &key, const QList<int> &lines)
{
    return lines.isEmpty() ? QString() : stringWithFormat(ovString(key), {ImportTexts::namedNumbers(lines)});
}

// The series that came in with some copies, then those that brought none.
QStringList cutSeriesTexts(const QList<CutSeries> &cut)
{
    // Split by whether a copy was made, as the two kinds are worded differently: a series at 12
    // with 40 copies is named with its count, one at 30 with 0 by its place alone.
    QList<CutSeries> copied;
    QList<int> uncopied;
    for (const CutSeries &series : cut) {
        if (series.copies > 0)
            copied.append(series);
        else
            uncopied.append(series.position);
    }
    QStringList texts;
    if (!copied.isEmpty()) {
        const QString list = ImportTexts::namedList(copied, [](const CutSeries &series) {
            // The wording for one or several follows the copies of this series; the message around
            // the list follows the number of series.
            return ImportTexts::counted(ImportCutSeriesOneCopyItem, ImportCutSeriesItem, series.copies,
                                        {series.position, ImportTexts::number(series.copies)});
        });
        texts.append(ImportTexts::counted(ImportCutOneSeriesMsg, ImportCutSeriesMsg, copied.size(),
                                          {ImportTexts::number(copied.size()), list}));
    }
    if (!uncopied.isEmpty())
        texts.append(ImportTexts::counted(ImportUncopiedOneSeriesMsg, ImportUncopiedSeriesMsg, uncopied.size(),
                                          {ImportTexts::number(uncopied.size()), ImportTexts::namedNumbers(uncopied)}));
    return texts;
}

QString leftOutText(const ImportReport &report)
{
    if (report.leftOut.isEmpty())
        return {};
    // The number left out chooses the wording, though the limit, mostEvents, is the first
    // argument.
    return ImportTexts::counted(ImportLeftOutOneMsg, ImportLeftOutMsg, report.leftOut.size(),
                                {ImportTexts::number(report.mostEvents), ImportTexts::number(report.leftOut.size()),
                                 ImportTexts::namedNumbers(report.leftOut)});
}

} // namespace

QStringList ImportOutcomeAlert::whatWasLeftOut(const ImportReport &report)
{
    // The report's places decide whether the same numbers are told as events of a calendar file or
    // as rows of a text file.
    QStringList details{
        linesText(report.invalidPlaces == ImportReport::Places::Events ? ImportInvalidEventsMsg : ImportInvalidRowsMsg,
                  report.invalidLines),
        linesText(ImportDroppedLinesMsg, report.droppedLines), linesText(ImportDroppedRulesMsg, report.droppedRuleLines)};
    // Built apart from linesText() because the text also states the limit that was passed.
    if (!report.datesLeftOutLines.isEmpty())
        details.append(stringWithFormat(ovString(ImportDatesLeftOutMsg),
                                        {ImportTexts::number(ICalendarLineReader::MostListedDates),
                                         ImportTexts::namedNumbers(report.datesLeftOutLines)}));
    details.append(cutSeriesTexts(report.cutSeries));
    details.append(leftOutText(report));
    details.append(ImportTexts::collectionsElsewhere(report.collectionsElsewhere));
    // An empty text left here would make present() see a loss in an import that had none, and
    // would show as a blank paragraph.
    details.removeAll(QString());
    return details;
}

void ImportOutcomeAlert::present(const ImportReport &report, const QString &sourceName, QWidget *window)
{
    // A refused import changed nothing, so it has no outcome to tell; the refusal is presented
    // through its own DocumentError.
    if (report.refusal)
        return;
    // Updated events count as come in beside the created ones. Returning here keeps the losses of
    // a stopped import from being listed as well.
    if (report.cancelled) {
        presentStopped(report.created + report.updated, sourceName, window);
        return;
    }
    QStringList details = whatWasLeftOut(report);
    // Events that came in, but not as they were written.
    QStringList changes{linesText(ImportReplacedEventsMsg, report.replacedLines),
                        linesText(ImportEndsBeforeStartsMsg, report.endBeforeStartLines)};
    if (!report.cutTitleLines.isEmpty())
        changes.append(stringWithFormat(ovString(ImportCutTitlesMsg), {ImportTexts::number(ImportedTitle::Longest),
                                                                       ImportTexts::namedNumbers(report.cutTitleLines)}));
    // Only the linesText() entries can be empty; the texts appended around them are added under
    // checks of their own.
    changes.removeAll(QString());
    if (report.expandedSeries > 0)
        changes.append(ImportTexts::counted(ImportExpandedOneSeriesMsg, ImportExpandedSeriesMsg, report.expandedSeries,
                                            {ImportTexts::number(report.expandedSeries)}));
    const auto zoneName = [](const QString &zone) { return zone; };
    // The lists are paired by pointer, so neither is copied to be walked with its message.
    for (const auto &[key, zones] : {std::pair{ImportUnknownZonesMsg, &report.unknownZones},
                                     std::pair{ImportCostlyZonesMsg, &report.costlyZones}})
        if (!zones->isEmpty())
            changes.append(stringWithFormat(ovString(key), {ImportTexts::namedList(*zones, zoneName)}));
    AlertRequest alert;
    alert.window = window;
    alert.buttons = {ovString(QStringLiteral("OK"))};
    // A series cut short before its first copy was found all the same.
    if (report.validRows() == 0 && report.cutSeries.isEmpty() && !report.collectionsElsewhere.isEmpty()) {
        // Not a source without events: what held them was not asked.
        alert.messageText = stringWithFormat(ovString(ImportSkippedRowsTitle), {sourceName});
        // Appended, so the collections kept elsewhere are named first; with none of them, the case
        // below puts this same text at the front.
        details.append(ovString(ImportFoundNoEventsMsg));
    } else if (report.validRows() == 0 && report.cutSeries.isEmpty()) {
        alert.messageText = stringWithFormat(ovString(ImportFoundNoEventsTitle), {sourceName});
        details.prepend(ovString(ImportFoundNoEventsMsg));
    } else if (report.outside > 0) {
        // Goes before the other losses: with 3 events outside and row 5 invalid, the title and
        // first paragraph speak of the calendar's start, and the row follows in the text.
        alert.messageText = ovString(ImportedEventsWereBeforeCalendarStartTitle);
        details.prepend(ovString(ImportedEventsWereBeforeCalendarStartMsg));
    } else if (!details.isEmpty()) {
        alert.messageText = stringWithFormat(ovString(ImportSkippedRowsTitle), {sourceName});
    } else if (!changes.isEmpty()) {
        // Nothing is missing in this case, only altered, such as one cut title, hence the milder
        // style.
        alert.messageText = stringWithFormat(ovString(ImportChangedEventsTitle), {sourceName});
        alert.style = AlertStyle::Informational;
    } else {
        // Reached only when the source had valid rows and nothing was lost or altered.
        return;
    }
    // Losses come before changes, whichever case chose the title, with a blank line between
    // paragraphs.
    alert.informativeText = (details + changes).join(QStringLiteral("\n\n"));
    Prompter::current().runAlert(alert);
}

void ImportOutcomeAlert::presentStopped(qint64 cameIn, const QString &sourceName, QWidget *window)
{
    // A stop before the first event leaves nothing to explain, so no alert is shown.
    if (cameIn == 0)
        return;
    AlertRequest alert;
    alert.window = window;
    alert.buttons = {ovString(QStringLiteral("OK"))};
    alert.style = AlertStyle::Informational;
    alert.messageText = stringWithFormat(ovString(ImportStoppedTitle), {sourceName});
    alert.informativeText =
        ImportTexts::counted(ImportStoppedOneMsg, ImportStoppedMsg, cameIn, {ImportTexts::number(cameIn)});
    Prompter::current().runAlert(alert);
}

ImportReport ImportOutcomeAlert::outOfMemory()
{
    ImportReport report;
    report.refusal = DocumentError::make(DocumentErrorCode::ImportOutOfMemory, QString());
    // Presented at once, while the report keeps the refusal: if it is later given to present(),
    // that returns at its first check and the user is told only once.
    report.refusal->present();
    return report;
}
