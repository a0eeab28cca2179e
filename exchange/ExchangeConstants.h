#pragma once

#include <QString>

// Keys of the "OVStrings" texts that imports and exports show.

// The status panel's message before an import or export says what it does.
inline const QString GenericStatusMsg = QStringLiteral("GenericStatusMsg");
// ... and after Cancel, until the work has stopped.
inline const QString ImportAborting = QStringLiteral("ImportAborting");

// The alerts at the end of an import; the titles take the file's name.
inline const QString ImportFoundNoEventsTitle = QStringLiteral("ImportFoundNoEventsTitle");
inline const QString ImportFoundNoEventsMsg = QStringLiteral("ImportFoundNoEventsMsg");
inline const QString ImportedEventsWereBeforeCalendarStartTitle =
    QStringLiteral("ImportedEventsWereBeforeCalendarStartTitle");
inline const QString ImportedEventsWereBeforeCalendarStartMsg = QStringLiteral("ImportedEventsWereBeforeCalendarStartMsg");
inline const QString ImportSkippedRowsTitle = QStringLiteral("ImportSkippedRowsTitle");
// Each takes the list of line numbers.
inline const QString ImportInvalidRowsMsg = QStringLiteral("ImportInvalidRowsMsg");
inline const QString ImportInvalidEventsMsg = QStringLiteral("ImportInvalidEventsMsg");
inline const QString ImportDroppedLinesMsg = QStringLiteral("ImportDroppedLinesMsg");
inline const QString ImportDroppedRulesMsg = QStringLiteral("ImportDroppedRulesMsg");
// Takes the most dates a source lists and the list of line numbers.
inline const QString ImportDatesLeftOutMsg = QStringLiteral("ImportDatesLeftOutMsg");
inline const QString ImportReplacedEventsMsg = QStringLiteral("ImportReplacedEventsMsg");
inline const QString ImportEndsBeforeStartsMsg = QStringLiteral("ImportEndsBeforeStartsMsg");
// Takes the longest title kept and the list of line numbers.
inline const QString ImportCutTitlesMsg = QStringLiteral("ImportCutTitlesMsg");
// Take the number of series cut short and the list of ImportCutSeriesItem;
// the texts for one, "...One...", beside those for several.
inline const QString ImportCutSeriesMsg = QStringLiteral("ImportCutSeriesMsg");
inline const QString ImportCutOneSeriesMsg = QStringLiteral("ImportCutOneSeriesMsg");
inline const QString ImportCutSeriesItem = QStringLiteral("ImportCutSeriesItem");
inline const QString ImportCutSeriesOneCopyItem = QStringLiteral("ImportCutSeriesOneCopyItem");
// Take the number of series cut short before their first copy and the list
// of their places.
inline const QString ImportUncopiedSeriesMsg = QStringLiteral("ImportUncopiedSeriesMsg");
inline const QString ImportUncopiedOneSeriesMsg = QStringLiteral("ImportUncopiedOneSeriesMsg");
// Take what one import adds, the number of events left out past it and the
// list of their places.
inline const QString ImportLeftOutMsg = QStringLiteral("ImportLeftOutMsg");
inline const QString ImportLeftOutOneMsg = QStringLiteral("ImportLeftOutOneMsg");
// What came in other than it was written: series as copies, unknown zones.
inline const QString ImportChangedEventsTitle = QStringLiteral("ImportChangedEventsTitle");
inline const QString ImportExpandedSeriesMsg = QStringLiteral("ImportExpandedSeriesMsg");
inline const QString ImportExpandedOneSeriesMsg = QStringLiteral("ImportExpandedOneSeriesMsg");
inline const QString ImportUnknownZonesMsg = QStringLiteral("ImportUnknownZonesMsg");
inline const QString ImportCostlyZonesMsg = QStringLiteral("ImportCostlyZonesMsg");
// Take the list of the calendars or address books of a server account that
// another server keeps.
inline const QString ImportCollectionsElsewhereMsg = QStringLiteral("ImportCollectionsElsewhereMsg");
inline const QString ImportOneCollectionElsewhereMsg = QStringLiteral("ImportOneCollectionElsewhereMsg");
// An import the user stopped, which kept what it made: the title takes the
// file's name, the texts the number of events that came in.
inline const QString ImportStoppedTitle = QStringLiteral("ImportStoppedTitle");
inline const QString ImportStoppedMsg = QStringLiteral("ImportStoppedMsg");
inline const QString ImportStoppedOneMsg = QStringLiteral("ImportStoppedOneMsg");
