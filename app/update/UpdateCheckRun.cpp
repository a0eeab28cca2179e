/*
 * Performs a single update check without any window, prints the outcome and turns it into an exit
 * status. The handler reports through its checked signal, whose slot ends the event loop started
 * below.
 */
#include "app/update/UpdateCheckRun.h"

#include "app/CommandLine.h"
#include "app/update/UpdateConstants.h"
#include "app/update/UpdateHandler.h"
#include "model/OVDefaults.h"
#include "platform/settings/UserSettings.h"

#include <QCoreApplication>
#include <QTextStream>

int UpdateCheckRun::exec()
{
    UserSettings &settings = UserSettings::standard();
    SetupOVDefaults(settings);
    UpdateHandler::registerDefaults(settings);
    UpdateHandler handler(settings);
    int status = CommandLine::Success;
    QObject::connect(&handler, &UpdateHandler::checked, &handler, [&](const ReleaseCheck &check) {
        // Two lines for a calling script: the number of the result, 5 for NothingNew for instance,
        // then the stored status text.
        QTextStream(stdout) << int(check.result) << '\n' << settings.stringForKey(UpdateStatusText) << Qt::endl;
        // Only an unreadable answer counts as a failed check; finding nothing new is a success.
        status = check.result == ReleaseCheck::Unreadable ? CommandLine::CheckFailed : CommandLine::Success;
        settings.synchronize();
        QCoreApplication::quit();
    });
    // Has to return before the event loop: with no check under way, nothing would call quit.
    if (!handler.checkForUpdateNow()) {
        QTextStream(stderr) << "orvane: no update address is set (the setting " << UpdateHandlerCheckURL
                            << "); nothing was checked" << Qt::endl;
        return CommandLine::Success;
    }
    QCoreApplication::exec();
    return status;
}
