#pragma once

#include "exchange/calendars/DavAccount.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class Calendar;
class HolidayCategory;
class QWidget;

// One calendar or address book of a server account as its sheet shows it.
struct CollectionChoice
{
    QString name;
    bool import = true;
};

// The questions of the server and holiday imports, sheets of the document's
// window, asked through this interface so that a test or a tool answers them
// instead of a window.
class CalendarImportPanels
{
public:
    virtual ~CalendarImportPanels() = default;

    // The account: its address and user come filled in (the last ones used)
    // and are edited in place, `password` comes empty. True for OK.
    virtual bool runAccountSheet(DavAccount &account, QString &password, QWidget *window) = 0;

    // The account's calendars or address books, each with a tick box. `list`
    // fetches them while the sheet is up, OK off until they have come; none
    // means the listing failed or was stopped, and the sheet ends as
    // cancelled. Cancel while `list` runs calls `stopListing` first. On OK
    // `collections` holds what the sheet showed, as ticked, and
    // `updateExisting` (asked for calendars only) whether events imported
    // before are updated. True for OK.
    virtual bool runCollectionsSheet(DavAccount::Kind kind, const std::function<std::optional<QStringList>()> &list,
                                     const std::function<void()> &stopListing, QList<CollectionChoice> &collections,
                                     bool &updateExisting, QWidget *window) = 0;

    // The holiday lists on one side, the holidays of the chosen one with a
    // tick box each on the other (opened at the calendar's first year), and
    // buttons that tick them by the calendar's dates; the ticks are kept in
    // `categories`. It opens on the list at `shown`. On OK, the index of the
    // list shown; none for Cancel.
    virtual std::optional<qsizetype> runHolidaySheet(QList<HolidayCategory> &categories, const Calendar &calendar,
                                                     qsizetype shown, QWidget *window) = 0;
};
