#pragma once

#include "app/services/BrowserLaunch.h"
#include "app/services/HelpWindow.h"

#include <QPointer>
#include <QString>

class CommandTable;

// The Help menu: the manual and the quick start, local HTML pages opened
// in the user's browser (the help window stands in when a page is missing
// or the browser cannot be started, which the user is told), and the
// support, how-to and e-mail links of the string table, each left out of
// the menu while its address is empty.
class HelpDocuments
{
public:
    struct Links
    {
        QString support;
        QString onlineHowTo;
        QString email;
    };
    // "SupportURL", "OnlineHowToURL" and "HelpEMailURL" of the program's string table.
    static Links programLinks();

    // `folder` holds the installed pages; `opener` starts the browser.
    explicit HelpDocuments(QString folder, Links links = programLinks(),
                           QString opener = BrowserLaunch::desktopOpener());
    ~HelpDocuments();
    HelpDocuments(const HelpDocuments &) = delete;
    HelpDocuments &operator=(const HelpDocuments &) = delete;

    void addCommands(CommandTable &table);

    // Opens the page named by the string-table key ("ManualFileName"); answers
    // whether the browser is being started with it (otherwise the help
    // window shows it).
    bool openDocument(const QString &fileNameKey);
    // The help window while it is open.
    HelpWindow *helpWindow() const { return m_window; }

private:
    void showInHelpWindow(const QString &fileName);
    void browserFailed(const QUrl &page, const QString &reason);

    QString m_folder;
    Links m_links;
    BrowserLaunch m_browser;
    QPointer<HelpWindow> m_window;
};
