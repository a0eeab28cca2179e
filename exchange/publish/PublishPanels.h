#pragma once

#include "exchange/calendars/DavStop.h"
#include "exchange/publish/PublishTask.h"

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;
class WebExportSettings;

// The account and the folder a publication goes to, as the options sheet
// shows them. The password goes to the keyring, the rest to the settings.
struct PublishOptions
{
    QString address;
    QString user;
    QString password;
    QString destination;
};

// The publishing options sheet: the account (server address, user name,
// password), the destination folder, and the web export's own options
// beside them. OK is offered once the account checks as valid; without a
// valid account the sheet explains the three fields. Asked through this
// interface so that a test or a tool answers it instead of a window.
class PublishPanels
{
public:
    // Checks the account the fields name; the sheet stops it through the
    // DavStop when the user asks to.
    using AccountCheck = std::function<PublishTask::AccountCheck(const PublishOptions &, const DavStop &)>;

    virtual ~PublishPanels() = default;
    // Edits `options` and `settings` in place; true for OK. While
    // `checkAccount` runs, the sheet tells so and offers to stop it (its
    // Cancel stops it too); `openAdvanced` opens the export's advanced
    // options over the sheet.
    virtual bool runOptionsSheet(PublishOptions &options, WebExportSettings &settings, const QStringList &pageNames,
                                 const AccountCheck &checkAccount, const std::function<void()> &openAdvanced,
                                 QWidget *window) = 0;
};
