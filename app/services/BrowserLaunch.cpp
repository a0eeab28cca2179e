/*
 * Runs the opener as a child process and waits without blocking for one of three events: the
 * opener's exit, the deadline timer, or the application leaving the active state. A good ending
 * goes through stopWaiting alone. A bad one goes through fail, which stops the wait and then emits
 * failed with m_page. The flag m_told, cleared by open, keeps later bad endings of the same page
 * quiet.
 */
#include "app/services/BrowserLaunch.h"

#include "platform/strings/LocalizedString.h"
#include "platform/strings/StringFormat.h"
#include "widgets/views/BusyCursor.h"

#include <QGuiApplication>
#include <QProcess>

namespace {

// Long enough for a loaded machine to start a small program.
constexpr int StartMilliseconds = 10000;

} // namespace

QString BrowserLaunch::desktopOpener()
{
    return QStringLiteral("xdg-open");
}

BrowserLaunch::BrowserLaunch(QString opener, QObject *parent)
    : QObject(parent)
    , m_opener(std::move(opener))
{
    m_deadline.setSingleShot(true);
    m_deadline.setInterval(ShowsWithinMilliseconds);
    connect(&m_deadline, &QTimer::timeout, this, [this] {
        fail(stringWithFormat(ovString(QStringLiteral("BrowserDidNotShowMsg")),
                              {QString::number(ShowsWithinMilliseconds / 1000)}));
    });
    // Another program's window has the keyboard now: the browser's, as a
    // rule, come up with the page.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        // This also arrives while no page is awaited; stopWaiting then stops an idle timer and
        // resets an empty pointer, which does nothing.
        if (state != Qt::ApplicationActive)
            stopWaiting();
    });
}

// Defined here because unique_ptr needs the complete QProcess and BusyCursor types to delete them,
// and the header only declares them.
BrowserLaunch::~BrowserLaunch() = default;

bool BrowserLaunch::open(const QUrl &page)
{
    stopWaiting();
    m_page = page;
    m_told = false;
    m_busy = std::make_unique<BusyCursor>();
    m_running = std::make_unique<QProcess>();
    QProcess &opener = *m_running;
    // Its output is the opener's own, not the program's.
    opener.setProcessChannelMode(QProcess::ForwardedChannels);
    connect(&opener, &QProcess::finished, this, [this, &opener](int code, QProcess::ExitStatus status) {
        if (status == QProcess::NormalExit && code == 0) {
            stopWaiting();
            return;
        }
        fail(status == QProcess::NormalExit ? stringWithFormat(ovString(QStringLiteral("BrowserOpenerStatusMsg")),
                                                               {m_opener, QString::number(code)})
                                            : opener.errorString());
    });
    // The address is one element of an argument list and no shell takes part, so spaces or
    // ampersands in it need no quoting.
    opener.start(m_opener, {page.toString()});
    if (!opener.waitForStarted(StartMilliseconds)) {
        fail(opener.errorString());
        return false;
    }
    // Started only now, so the five seconds do not include the time the opener took to start.
    m_deadline.start();
    return true;
}

void BrowserLaunch::stopWaiting()
{
    m_deadline.stop();
    m_busy.reset();
}

void BrowserLaunch::fail(const QString &reason)
{
    stopWaiting();
    // The first failure sets the flag and is emitted. If the deadline passes at 5 s and the opener
    // then exits with code 4 at 20 s, the second call returns here.
    if (std::exchange(m_told, true))
        return;
    Q_EMIT failed(m_page, reason);
}
