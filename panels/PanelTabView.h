#pragma once

#include <QList>
#include <QWidget>

class PanelTabPage;
class QTabBar;

// A pane: a row of tabs over the page of the selected one, which takes the
// height the panel gives the pane.
class PanelTabView : public QWidget
{
    Q_OBJECT
public:
    explicit PanelTabView(QWidget *parent = nullptr);

    void addTab(const QString &title, PanelTabPage *page);
    int count() const { return int(m_pages.size()); }
    int currentTab() const;
    // Selecting another tab also tells tabSelected.
    void selectTab(int tab);
    PanelTabPage *page(int tab) const { return m_pages.value(tab); }
    QTabBar *tabBar() const { return m_bar; }
    int tabBarHeight() const;

Q_SIGNALS:
    void tabSelected(int tab);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showCurrentPage();

    QTabBar *m_bar;
    QList<PanelTabPage *> m_pages;
};
