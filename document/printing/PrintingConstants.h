/*
 * Names the strings that printing and page setup look things up by: a user setting with its
 * dictionary keys, a file extension, and keys of localized texts. Most are lookup keys and not
 * wording to show, so changing a value here also means changing what is stored or translated under
 * it. As inline variables, they are each one object shared by the files that include the header.
 */
#pragma once

#include "platform/strings/LocalizedString.h"

#include <QString>
#include <QStringList>

// Texts of printing and page setup that the code names.

// The user setting that keeps the print options between print runs: a
// dictionary of the keys of printSettingsKeys.
inline const QString printAccessoryPanelSettings = QStringLiteral("printAccessoryPanelSettings");
// This key and the next two share their names with member functions of PrintRange, so code in that
// class must write the leading :: to reach them.
inline const QString printRangeStyle = QStringLiteral("printRangeStyle");
inline const QString printRangeStart = QStringLiteral("printRangeStart");
inline const QString printRangeEnd = QStringLiteral("printRangeEnd");
// Copies the three keys, so it must stay below them: they have to be initialised first.
inline const QStringList printSettingsKeys{printRangeStyle, printRangeStart, printRangeEnd};

// The extension of the PDF files printing and export write.
inline const QString PdfExtension = QStringLiteral("pdf");

// Keys of the "OVStrings" table.
inline const QString OverlayStatusPrinting = QStringLiteral("OverlayStatusPrinting");
inline const QString OverlayStatusExporting = QStringLiteral("OverlayStatusExporting");
// One key for each interval that printStrideDescription handles: monthly, weekly and daily.
inline const QString PrintStrideByMonthsDescription = QStringLiteral("PrintStrideByMonthsDescription");
inline const QString PrintStrideByWeeksDescription = QStringLiteral("PrintStrideByWeeksDescription");
inline const QString PrintStrideByDaysDescription = QStringLiteral("PrintStrideByDaysDescription");
// Filled with three names, in the order the pages print.
inline const QString PrintStrideExample = QStringLiteral("PrintStrideExample");
// Filled with the month's name, then the day of the month.
inline const QString PrintStrideWeekDateFormat = QStringLiteral("PrintStrideWeekDateFormat");
inline const QString PaperUsableDimensionsDifferentThanLayoutTitle =
    QStringLiteral("PaperUsableDimensionsDifferentThanLayoutTitle");
inline const QString PaperPhysicalDimensionsDifferentThanLayoutTitle =
    QStringLiteral("PaperPhysicalDimensionsDifferentThanLayoutTitle");
inline const QString PaperDimensionsDifferentThanLayoutMsg = QStringLiteral("PaperDimensionsDifferentThanLayoutMsg");
inline const QString PaperAtScaleDimensionsDifferentThanLayoutMsg =
    QStringLiteral("PaperAtScaleDimensionsDifferentThanLayoutMsg");
inline const QString SheetsForEachPageAsItIsMsg = QStringLiteral("SheetsForEachPageAsItIsMsg");
// Filled with the width, then the height, both already formatted with their unit.
inline const QString PaperSizeDescriptionFormat = QStringLiteral("PaperSizeDescriptionFormat");
inline const QString MarginsDescriptionFormat = QStringLiteral("MarginsDescriptionFormat");
inline const QString PrintFailedTitle = QStringLiteral("PrintFailedTitle");
inline const QString PrintFailedMsg = QStringLiteral("PrintFailedMsg");
inline const QString PrintNoRoomOnPaperMsg = QStringLiteral("PrintNoRoomOnPaperMsg");

