/*
 * Shows built-in help pages in a text browser and decides itself where a clicked link goes. Pages
 * are named by bare file name and found through the search path set in the constructor.
 */
#include "app/services/HelpWindow.h"

#include "platform/strings/LocalizedString.h"

#include <QApplication>
#include <QDesktopServices>
#include <QTextBrowser>
#include <QVBoxLayout>

HelpWindow::HelpWindow(QWidget *parent) : QWidget(parent, Qt::Window), m_browser(new QTextBrowser(this))
{
    setWindowTitle(ovString(QStringLiteral("HelpWindowTitle")));
    // Closing destroys the window, so an owner has to hold it through a pointer that notices, such
    // as QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    m_browser->setSearchPaths({QStringLiteral(":/help")});
    // Without this the text browser would follow links by itself, web addresses included. A link
    // that is neither relative nor http, https or mailto, such as a file address, only beeps.
    m_browser->setOpenLinks(false);
    connect(m_browser, &QTextBrowser::anchorClicked, this, [this](const QUrl &url) {
        if (url.isRelative())
            m_browser->setSource(url);
        else if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")
                 || url.scheme() == QLatin1String("mailto"))
            QDesktopServices::openUrl(url);
        else
            QApplication::beep();
    });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    resize(720, 640);
}

void HelpWindow::showPage(const QString &fileName)
{
    m_browser->setSource(QUrl(fileName));
    show();
    raise();
    activateWindow();
}
