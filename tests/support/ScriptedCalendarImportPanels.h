#pragma once

#include "exchange/calendars/CalendarImportPanels.h"
#include "exchange/calendars/HolidayCategory.h"

#include <QStringList>
#include <QTimer>

#include <functional>
#include <optional>

// Answers the server and holiday sheets from a script, as a user would: the
// account typed, the collections listed through the sheet's own listing and
// ticked, the holidays ticked by a function; and keeps what they showed.
class ScriptedCalendarImportPanels : public CalendarImportPanels
{
public:
    bool runAccountSheet(DavAccount &account, QString &typed, QWidget *) override
    {
        shownAccounts.append(account);
        if (!address.isEmpty())
            account.address = QUrl(address);
        if (!user.isEmpty())
            account.user = user;
        account.plainHttpOnLoopback = true;
        account.timeoutMilliseconds = timeoutMilliseconds;
        typed = password;
        return true;
    }

    bool runCollectionsSheet(DavAccount::Kind, const std::function<std::optional<QStringList>()> &list,
                             const std::function<void()> &stopListing, QList<CollectionChoice> &collections,
                             bool &updateExisting, QWidget *) override
    {
        if (stopListingAfter)
            QTimer::singleShot(*stopListingAfter, stopListing);
        if (sheetUp)
            sheetUp();
        const std::optional<QStringList> listed = list();
        if (!listed)
            return false;
        listedCollections = *listed;
        collections.clear();
        for (const QString &name : *listed)
            collections.append({name, !untick.contains(name)});
        updateExisting = update;
        return true;
    }

    std::optional<qsizetype> runHolidaySheet(QList<HolidayCategory> &categories, const Calendar &calendar, qsizetype,
                                             QWidget *) override
    {
        ++holidaySheets;
        return holidaySheet ? holidaySheet(categories, calendar) : std::nullopt;
    }

    // The account sheet's answers.
    QString address;
    QString user;
    QString password;
    int timeoutMilliseconds = 30000;
    // The collections sheet's: all listed are ticked but these.
    QStringList untick;
    bool update = true;
    // Cancel pressed this many milliseconds after the listing starts.
    std::optional<int> stopListingAfter;
    // What happens as the collections sheet comes up, before its listing
    // starts.
    std::function<void()> sheetUp;
    // The holiday sheet's: the list shown at OK, none for Cancel.
    std::function<std::optional<qsizetype>(QList<HolidayCategory> &, const Calendar &)> holidaySheet;

    QList<DavAccount> shownAccounts;
    QStringList listedCollections;
    int holidaySheets = 0;
};
