#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <memory>

class BusyCursor;
class QProcess;

// Opens a page in the desktop's web browser through the desktop's opener
// (xdg-open), and tells when the browser could not be started: the opener
// is missing, it ends with a failure (no browser set up, one that would not
// run), or no browser has come up within a few seconds. Until the browser
// shows, the program shows itself busy. A browser shows when its window
// takes the keyboard from the program, or when the opener ends well; an
// opener may go on running with the browser it started, or searching for
// one for a long while, so its running tells nothing. A page told as failed
// is told once, whatever the opener does after.
// One page at a time: opening another lets go of the last.
class BrowserLaunch : public QObject
{
    Q_OBJECT
public:
    static QString desktopOpener();
    // How long a browser may take to come up before the user is told.
    static constexpr int ShowsWithinMilliseconds = 5000;

    explicit BrowserLaunch(QString opener = desktopOpener(), QObject *parent = nullptr);
    ~BrowserLaunch() override;

    // False when the opener did not start at all (failed is told too).
    bool open(const QUrl &page);

Q_SIGNALS:
    // The page did not reach a browser, and why, in the system's words.
    void failed(const QUrl &page, const QString &reason);

private:
    // The browser is there, or will not be: no more waiting.
    void stopWaiting();
    void fail(const QString &reason);

    QString m_opener;
    std::unique_ptr<QProcess> m_running;
    std::unique_ptr<BusyCursor> m_busy;
    QTimer m_deadline;
    QUrl m_page;
    bool m_told = false;
};
