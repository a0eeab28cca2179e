/*
 * Connects the help commands to the browser, with the built-in help window as the fallback.
 * openDocument looks for the installed page: a missing one goes straight to the window, while an
 * existing one goes to BrowserLaunch. That may report a failure during the call or later, and
 * browserFailed then logs it, shows the same page in the window and raises an alert.
 */
#include "app/services/HelpDocuments.h"

#include "app/AppLog.h"
#include "platform/commands/CommandTable.h"
#include "platform/prompt/Prompter.h"
#include "platform/strings/LocalizedString.h"
#include "platform/strings/StringFormat.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

// Web links that cannot be opened are ignored, as the desktop reports nothing.
void addLink(CommandTable &table, const QString &command, const QString &address)
{
    if (!address.isEmpty())
        table.add(command, [address] { QDesktopServices::openUrl(QUrl(address)); });
}

} // namespace

HelpDocuments::Links HelpDocuments::programLinks()
{
    // Filled by position: all three fields are strings, so a changed order would compile and send
    // commands to the wrong address.
    return {ovString(QStringLiteral("SupportURL")), ovString(QStringLiteral("OnlineHowToURL")),
            ovString(QStringLiteral("HelpEMailURL"))};
}

HelpDocuments::HelpDocuments(QString folder, Links links, QString opener)
    : m_folder(std::move(folder))
    , m_links(std::move(links))
    , m_browser(std::move(opener))
{
    // HelpDocuments is no QObject, so the browser member serves as the context object as well. The
    // lambda keeps this, which is why the object must stay at one address and cannot be copied.
    QObject::connect(&m_browser, &BrowserLaunch::failed, &m_browser,
                     [this](const QUrl &page, const QString &reason) { browserFailed(page, reason); });
}

HelpDocuments::~HelpDocuments()
{
    // The window has no parent to delete it. If the user has closed it already, the QPointer is
    // null and the delete does nothing.
    delete m_window;
}

void HelpDocuments::addCommands(CommandTable &table)
{
    table.add(QStringLiteral("openDocumentation:"), [this] { openDocument(QStringLiteral("ManualFileName")); });
    table.add(QStringLiteral("openQuickStart:"), [this] { openDocument(QStringLiteral("QuickStartFileName")); });
    addLink(table, QStringLiteral("visitSupportSite:"), m_links.support);
    addLink(table, QStringLiteral("visitOnlineHowToSite:"), m_links.onlineHowTo);
    if (!m_links.email.isEmpty()) {
        table.add(QStringLiteral("sendEMailHelp:"), [address = m_links.email] {
            if (!QDesktopServices::openUrl(QUrl(address)))
                qCWarning(appLog, "Could not open help e-mail url: %s", qPrintable(address));
        });
    }
}

bool HelpDocuments::openDocument(const QString &fileNameKey)
{
    // The string table holds the name without its extension: a value of "manual" gives
    // "manual.html".
    const QString fileName = ovString(fileNameKey) + QStringLiteral(".html");
    // An empty folder has to be caught here, since QDir treats an empty path as the current
    // directory and a page lying there would be opened.
    const QString path = m_folder.isEmpty() ? QString() : QDir(m_folder).filePath(fileName);
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        showInHelpWindow(fileName);
        return false;
    }
    // A browser that cannot be started is told through browserFailed.
    return m_browser.open(QUrl::fromLocalFile(path));
}

// When the opener does not start, this runs inside m_browser.open, so window and alert have been
// dealt with before openDocument returns false.
void HelpDocuments::browserFailed(const QUrl &page, const QString &reason)
{
    qCWarning(appLog, "HelpDocuments: the browser could not show %s: %s", qPrintable(page.toString()),
              qPrintable(reason));
    // Only the last part of the path is kept, "manual.html" of "/usr/share/help/manual.html",
    // because the window looks pages up by bare name. It comes before the alert so that m_window
    // is set when the alert takes it as its window.
    showInHelpWindow(page.fileName());
    AlertRequest alert;
    alert.messageText = ovString(QStringLiteral("HelpBrowserFailedTitle"));
    alert.informativeText = stringWithFormat(ovString(QStringLiteral("HelpBrowserFailedMsg")), {reason});
    alert.buttons = {ovString(QStringLiteral("OK"))};
    alert.style = AlertStyle::Informational;
    alert.window = m_window;
    Prompter::current().runAlert(alert);
}

void HelpDocuments::showInHelpWindow(const QString &fileName)
{
    if (!m_window)
        m_window = new HelpWindow;
    m_window->showPage(fileName);
}
