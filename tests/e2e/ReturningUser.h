#pragma once

#include "ProgramSession.h"

#include "platform/settings/UserSettings.h"

#include <QDir>

// The session's user has run the program before: no first-run window comes
// up beside the documents to take the keyboard.
inline void pastTheFirstRun(const ProgramSession &session)
{
    const QString settingsFile = QDir(session.environment().value(QStringLiteral("XDG_CONFIG_HOME")))
                                     .filePath(QStringLiteral("Orvane/Orvane.conf"));
    UserSettings settings(settingsFile, QSettings::NativeFormat);
    settings.setBool(true, QStringLiteral("OV500FirstRun"));
}

// The program started on `package` for such a user; answers its window,
// titled as `titlePattern` says, with the keyboard, or nothing.
inline QString openForReturningUser(ProgramSession &session, const XDoTool &tool, const QString &package,
                                    const QString &display, const QString &titlePattern)
{
    pastTheFirstRun(session);
    session.start({package}, display);
    const QString window = tool.waitForWindow(titlePattern);
    if (!window.isEmpty())
        tool.focus(window);
    return window;
}
