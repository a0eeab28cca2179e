/*
 * Turns the result of a release check into an alert and its answer into a web page. present builds
 * the request, waits for the prompter's answer and opens the updates page, the store page or
 * nothing. The position of a button in the list is what gives an answer its meaning, so the two
 * must be changed together.
 */
#include "app/update/UpdateAlert.h"

#include "app/update/UpdateConstants.h"
#include "platform/prompt/Prompter.h"
#include "platform/strings/LocalizedString.h"
#include "platform/strings/StringFormat.h"

#include <QDesktopServices>
#include <QUrl>

namespace {

QString updateString(const QString &key)
{
    return localizedString(key, UpdateHandlerTable);
}

void open(const QString &address)
{
    // With an empty address the alert still appears, but choosing its button opens nothing.
    if (!address.isEmpty())
        QDesktopServices::openUrl(QUrl(address));
}

} // namespace

UpdateAlert::Addresses UpdateAlert::programAddresses()
{
    // By position, updates first and store second; swapped, both buttons would open the wrong
    // page.
    return {ovString(UpdatesURL), ovString(OnlineStoreURL)};
}

void UpdateAlert::present(const ReleaseCheck &check) const
{
    AlertRequest request;
    request.style = AlertStyle::Informational;
    request.messageText = updateString(QStringLiteral("UpdatedVersionAlert"));
    const QString cancel = ovString(QStringLiteral("Cancel"));
    switch (check.result) {
    case ReleaseCheck::FreeUpdate:
        // Only this case shows the release's own text. An empty one gets a separate message, so
        // that no sentence is left with a gap where the text would stand.
        request.informativeText =
            check.info.isEmpty()
                ? updateString(QStringLiteral("UpdatedVersionMessage"))
                : stringWithFormat(updateString(QStringLiteral("UpdatedVersionMessageWithUpdateInfo")), {check.info});
        request.buttons = {updateString(QStringLiteral("UpdateHandlerLaunchWebSite")), cancel};
        if (Prompter::current().runAlert(request) == AlertAnswer::First)
            open(m_addresses.updates);
        return;
    case ReleaseCheck::PaidUpgrade:
        request.informativeText = updateString(QStringLiteral("UpgradeVersionMessage"));
        // The first button opens the store here, whereas in the free case it opens the updates
        // page.
        request.buttons = {updateString(QStringLiteral("UpdateHandlerLaunchStoreSite")), cancel};
        if (Prompter::current().runAlert(request) == AlertAnswer::First)
            open(m_addresses.onlineStore);
        return;
    case ReleaseCheck::PaidUpgradeAndFreeUpdate:
        request.informativeText = updateString(QStringLiteral("UpgradeVersionWithUpdateMessage"));
        // The site button is added after Cancel, so the store stays First and Cancel stays Second
        // as in the two-button alerts, and the free update is Third.
        request.buttons = {updateString(QStringLiteral("UpdateHandlerLaunchStoreSite")), cancel,
                           updateString(QStringLiteral("UpdateHandlerLaunchWebSite"))};
        // Escape is Cancel, the middle one.
        request.escapeButton = 1;
        switch (Prompter::current().runAlert(request)) {
        case AlertAnswer::First:
            open(m_addresses.onlineStore);
            break;
        case AlertAnswer::Third:
            open(m_addresses.updates);
            break;
        case AlertAnswer::Second:
            // Cancel: neither page is opened.
            break;
        }
        return;
    // Named one by one instead of under a default, so that a compiler warning about unhandled
    // enumerators can point here when a result is added.
    case ReleaseCheck::Unreadable:
    case ReleaseCheck::NothingNew:
        return;
    }
}
