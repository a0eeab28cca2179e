#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>

class QProcess;

// Opens a page in the desktop's web browser through the desktop's opener
// (xdg-open), and tells when the browser could not be started: the opener
// is missing, or it ends with a failure (no browser set up, one that would
// not run). An opener still running waits for a browser that did start.
// One page at a time: opening another lets go of the last.
class BrowserLaunch : public QObject
{
    Q_OBJECT
public:
    static QString desktopOpener();

    explicit BrowserLaunch(QString opener = desktopOpener(), QObject *parent = nullptr);
    ~BrowserLaunch() override;

    // False when the opener did not start at all (failed is told too).
    bool open(const QUrl &page);

Q_SIGNALS:
    // The page did not reach a browser, and why, in the system's words.
    void failed(const QUrl &page, const QString &reason);

private:
    QString m_opener;
    std::unique_ptr<QProcess> m_running;
};
