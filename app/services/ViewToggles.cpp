/*
 * Builds one command per switch from a local table; running it flips the stored setting, and its
 * validator picks the title from the value at that moment.
 */
#include "app/services/ViewToggles.h"

#include "model/ModelConstants.h"
#include "platform/commands/CommandTable.h"
#include "platform/settings/UserSettings.h"
#include "platform/strings/LocalizedString.h"

namespace {

struct Toggle
{
    QString command;
    const QString &setting;
    QString showTitle;
    QString hideTitle;
};

} // namespace

void ViewToggles::addCommands(CommandTable &table, UserSettings &settings)
{
    const Toggle toggles[] = {
        {QStringLiteral("toggleShowPrintBoundaries:"), OVShowPrintBoundaries, QStringLiteral("ShowPrintBoundaries"),
         QStringLiteral("HidePrintBoundaries")},
        {QStringLiteral("toggleRulers:"), OVShowRulers, QStringLiteral("ShowRulers"), QStringLiteral("HideRulers")},
    };
    for (const Toggle &toggle : toggles) {
        // The key is copied since the lambdas outlive the local table. The settings are captured
        // by reference and must outlive the commands.
        const QString key = toggle.setting;
        table.addValidated(
            toggle.command, [&settings, key] { settings.setBool(!settings.boolForKey(key), key); },
            [&settings, key, show = toggle.showTitle, hide = toggle.hideTitle] {
                // With the rulers off this gives the "ShowRulers" text; running the command stores
                // true, and the next validation gives "HideRulers".
                return CommandState{true, ovString(settings.boolForKey(key) ? hide : show), std::nullopt};
            });
    }
}
