#pragma once

class CommandTable;
class UserSettings;

// The View menu's switches of user settings: the printed page boundaries
// ("toggleShowPrintBoundaries:") and the rulers ("toggleRulers:"). Each
// stores the negation of its setting; the page views follow the setting's
// change, so every window follows at once. The item reads "Show ..." while
// the setting is off and "Hide ..." while it is on.
class ViewToggles
{
public:
    static void addCommands(CommandTable &table, UserSettings &settings);
};
