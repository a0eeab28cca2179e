#pragma once

#include "support/EndsWithTest.h"
#include "support/Polling.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A virtual X server of its own on a free display, started for a test (or a
// benchmark) and stopped by its process id when it ends, also when it fails.
// What the screen shows is kept in a file (see ScreenPicture.h). The server
// is waited for until it names its display, however long a loaded machine
// keeps it from starting (half a second of processor time that may take
// half a minute), up to a cap for a hang.
class VirtualDisplay
{
public:
    VirtualDisplay()
    {
        // The server picks a free display and writes its number to us. It
        // keeps running between clients, as a desktop session's server does:
        // one that resets whenever its last client leaves (a test's xdotool
        // polling for a window) drops a program connecting meanwhile. Its
        // keys do not repeat: on a loaded machine the tool that presses a
        // key, or the server, may be held up between the key's press and its
        // release for longer than the repeat delay, and the key would come
        // again ("htttttps" typed for "https"). Its clients reach it by the
        // abstract socket alone, which goes with the server however it ends:
        // the socket in the system's temporary folder would be left behind
        // by a server killed with its test at the test's time limit, and so
        // would its lock file there, which a server run by root goes without
        // (the abstract socket alone keeps two servers off one display; for
        // other users the option is refused with a warning and the lock kept).
        endWithTest(m_server);
        m_server.start(QStringLiteral(XVFB_PROGRAM),
                       {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                        QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                        QStringLiteral("-nolisten"), QStringLiteral("unix"), QStringLiteral("-nolock"),
                        QStringLiteral("-noreset"),
                        QStringLiteral("-r"), QStringLiteral("-fbdir"), m_screenFolder.path()});
        if (m_server.waitForStarted(Polling::HangCapMilliseconds) && Polling::until([this] {
                m_server.waitForReadyRead(100);
                return m_server.canReadLine() || m_server.state() != QProcess::Running;
            }) && m_server.canReadLine())
            m_name = QStringLiteral(":") + QString::fromLatin1(m_server.readLine()).trimmed();
    }
    ~VirtualDisplay()
    {
        m_server.terminate();
        if (!m_server.waitForFinished(5000))
            m_server.kill();
        m_server.waitForFinished(5000);
    }
    VirtualDisplay(const VirtualDisplay &) = delete;
    VirtualDisplay &operator=(const VirtualDisplay &) = delete;

    bool isRunning() const { return m_name.size() > 1; }
    QString name() const { return m_name; }
    // The screen's pixels as an X window dump, kept up to date by the server.
    QString screenFile() const { return m_screenFolder.filePath(QStringLiteral("Xvfb_screen0")); }

private:
    QTemporaryDir m_screenFolder;
    QProcess m_server;
    QString m_name;
};
