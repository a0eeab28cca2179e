/*
 * Puts an import's questions to the user in Qt dialogs; each call returns once its sheet is
 * closed, with the answers in its reference arguments and return value.
 */
#pragma once

#include "exchange/calendars/CalendarImportPanels.h"

// The server and holiday sheets as dialogs modal to the document's window.
class QtCalendarImportPanels : public CalendarImportPanels
{
public:
    bool runAccountSheet(DavAccount &account, QString &password, QWidget *window) override;
    bool runCollectionsSheet(DavAccount::Kind kind, const std::function<std::optional<QStringList>()> &list,
                             const std::function<void()> &stopListing, QList<CollectionChoice> &collections,
                             bool &updateExisting, QWidget *window) override;
    // Gives the row of the category chosen, or nothing on Cancel.
    std::optional<qsizetype> runHolidaySheet(QList<HolidayCategory> &categories, const Calendar &calendar, qsizetype shown,
                                             QWidget *window) override;
};
