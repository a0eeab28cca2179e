#include "app/services/BrowserLaunch.h"

#include "platform/strings/LocalizedString.h"
#include "platform/strings/StringFormat.h"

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
}

BrowserLaunch::~BrowserLaunch() = default;

bool BrowserLaunch::open(const QUrl &page)
{
    m_running = std::make_unique<QProcess>();
    QProcess &opener = *m_running;
    // Its output is the opener's own, not the program's.
    opener.setProcessChannelMode(QProcess::ForwardedChannels);
    connect(&opener, &QProcess::finished, this, [this, page, &opener](int code, QProcess::ExitStatus status) {
        if (status == QProcess::NormalExit && code == 0)
            return;
        Q_EMIT failed(page, status == QProcess::NormalExit
                                ? stringWithFormat(ovString(QStringLiteral("BrowserOpenerStatusMsg")),
                                                   {m_opener, QString::number(code)})
                                : opener.errorString());
    });
    opener.start(m_opener, {page.toString()});
    if (opener.waitForStarted(StartMilliseconds))
        return true;
    Q_EMIT failed(page, opener.errorString());
    return false;
}
