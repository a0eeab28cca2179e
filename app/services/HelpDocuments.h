#pragma once

#include "app/services/HelpWindow.h"

#include <QPointer>
#include <QString>

class CommandTable;

// The Help menu: the manual and the quick start, local HTML pages opened
// in the user's browser (the help window stands in when a page is missing
// or will not open), and the support, how-to and e-mail links of the string
// table, each left out of the menu while its address is empty.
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

    // `folder` holds the installed pages.
    explicit HelpDocuments(QString folder, Links links = programLinks());
    ~HelpDocuments();
    HelpDocuments(const HelpDocuments &) = delete;
    HelpDocuments &operator=(const HelpDocuments &) = delete;

    void addCommands(CommandTable &table);

    // Opens the page named by the string-table key ("ManualFileName"); answers
    // whether the browser took it (otherwise the help window shows it).
    bool openDocument(const QString &fileNameKey);
    // The help window while it is open.
    HelpWindow *helpWindow() const { return m_window; }

private:
    void showInHelpWindow(const QString &fileName);

    QString m_folder;
    Links m_links;
    QPointer<HelpWindow> m_window;
};
