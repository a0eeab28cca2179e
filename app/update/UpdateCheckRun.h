#pragma once

// `orvane --check-updates`: one check as the preferences' button makes it,
// recorded the same way, its result code and status line printed instead of
// any alert. Answers the exit status: 1 when the release description could
// not be read, else 0 (also when no address is set and nothing was checked).
class UpdateCheckRun
{
public:
    static int exec();
};
