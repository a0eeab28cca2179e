/*
 * Stacks a tab's controls above its help strip. place() does the layout, after a resize, a change
 * of help, a layout request or the late making of the controls. neededHeight() adds up the same
 * parts, so a page given that height need not squeeze its controls.
 */
#include "panels/PanelTabPage.h"

#include "panels/PanelHelpBackgroundView.h"

#include <QEvent>

#include <algorithm>
#include <utility>

PanelTabPage::PanelTabPage(QWidget *content, PanelHelpBackgroundView *help, QWidget *parent)
    : QWidget(parent)
    , m_content(content)
    , m_help(help)
{
    m_content->setParent(this);
    m_help->setParent(this);
}

PanelTabPage::PanelTabPage(std::function<QWidget *()> makeContent, PanelHelpBackgroundView *help, QWidget *parent)
    : PanelTabPage(new QWidget, help, parent)
{
    m_makeContent = std::move(makeContent);
}

void PanelTabPage::ensureContent()
{
    if (!m_makeContent)
        return;
    // The maker is emptied before it runs, so a further call, even one from inside it, returns at
    // once.
    QWidget *content = std::exchange(m_makeContent, {})();
    delete m_content;
    m_content = content;
    m_content->setParent(this);
    // Needed because setParent() leaves a widget hidden, even when the page is already on screen.
    m_content->show();
    place();
}

int PanelTabPage::neededHeight(int width, bool showHelp) const
{
    const int controls = m_content->sizeHint().height();
    return showHelp ? controls + m_help->heightForWidth(width - 2 * HelpMargin) + 2 * HelpMargin : controls;
}

void PanelTabPage::setHelpShown(bool shown)
{
    m_help->setVisible(shown);
    place();
}

bool PanelTabPage::event(QEvent *event)
{
    // Posted here when the controls' own layout has taken a new size.
    if (event->type() == QEvent::LayoutRequest) {
        place();
        Q_EMIT neededHeightChanged();
    }
    return QWidget::event(event);
}

void PanelTabPage::resizeEvent(QResizeEvent *)
{
    place();
}

void PanelTabPage::place()
{
    const int helpWidth = width() - 2 * HelpMargin;
    const int helpHeight = m_help->heightForWidth(helpWidth);
    // isHidden() tells of the strip's own setting, so the room is right even while the page itself
    // is not yet shown.
    const int helpRoom = m_help->isHidden() ? 0 : helpHeight + 2 * HelpMargin;
    // With height 300, a strip of 40 and controls wanting 280 but at least 100, the strip's room
    // is 56, the controls get 244 and the strip starts at 252.
    const int controls = std::max(std::min(height() - helpRoom, m_content->sizeHint().height()),
                                  m_content->minimumSizeHint().height());
    m_content->setGeometry(0, 0, width(), controls);
    m_help->setGeometry(HelpMargin, controls + HelpMargin, helpWidth, helpHeight);
}
