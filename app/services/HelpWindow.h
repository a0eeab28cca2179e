#pragma once

#include <QWidget>

class QTextBrowser;

// The help as the program carries it, for when the browser cannot show the
// installed files: one window over the compiled-in pages. Links between the
// pages stay in the window; web and mail links open outside it.
class HelpWindow : public QWidget
{
    Q_OBJECT
public:
    explicit HelpWindow(QWidget *parent = nullptr);

    // Shows the page of that file name ("manual.html") and brings the window forward.
    void showPage(const QString &fileName);
    QTextBrowser &browser() const { return *m_browser; }

private:
    QTextBrowser *m_browser;
};
