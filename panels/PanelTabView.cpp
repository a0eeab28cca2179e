/*
 * Puts a tab bar above a set of pages and shows the page whose position in m_pages equals the
 * bar's current index. A click and selectTab() both arrive through the bar's currentChanged, which
 * lays out the page first and then emits tabSelected, so listeners find the new page in place.
 */
#include "panels/PanelTabView.h"

#include "panels/PanelTabPage.h"

#include <QTabBar>

PanelTabView::PanelTabView(QWidget *parent)
    : QWidget(parent)
    , m_bar(new QTabBar(this))
{
    // Small tabs, so five share the panel's width rather than scroll.
    m_bar->setExpanding(true);
    m_bar->setUsesScrollButtons(false);
    m_bar->setElideMode(Qt::ElideRight);
    QFont small = m_bar->font();
    small.setPointSizeF(small.pointSizeF() * 0.8);
    m_bar->setFont(small);
    m_bar->setDrawBase(true);
    connect(m_bar, &QTabBar::currentChanged, this, [this](int tab) {
        showCurrentPage();
        Q_EMIT tabSelected(tab);
    });
}

void PanelTabView::addTab(const QString &title, PanelTabPage *page)
{
    page->setParent(this);
    m_pages.append(page);
    // The first tab added becomes current and would emit currentChanged; blocking it keeps
    // tabSelected from going out during building, so the page is shown by hand below.
    const QSignalBlocker quiet(m_bar);
    m_bar->addTab(title);
    showCurrentPage();
}

int PanelTabView::currentTab() const
{
    return m_bar->currentIndex();
}

void PanelTabView::selectTab(int tab)
{
    m_bar->setCurrentIndex(tab);
}

int PanelTabView::tabBarHeight() const
{
    return m_bar->sizeHint().height();
}

void PanelTabView::resizeEvent(QResizeEvent *)
{
    showCurrentPage();
}

void PanelTabView::showCurrentPage()
{
    const int barHeight = tabBarHeight();
    m_bar->setGeometry(0, 0, width(), barHeight);
    for (qsizetype i = 0; i < m_pages.size(); ++i) {
        PanelTabPage *page = m_pages[i];
        const bool current = i == m_bar->currentIndex();
        // Only the current page is sized, before it is shown; the others get their geometry when
        // their turn comes.
        if (current)
            page->setGeometry(0, barHeight, width(), height() - barHeight);
        page->setVisible(current);
    }
}
