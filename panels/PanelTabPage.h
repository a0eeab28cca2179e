#pragma once

#include <QWidget>

#include <functional>

class PanelHelpBackgroundView;

// One tab of a pane: its controls at the top and, under them, the strip
// that explains the tab. The panel is made as tall as the controls need,
// plus the strip and a margin of 8 above and below it while help is shown;
// given less, the controls take what is left, down to the least they need.
class PanelTabPage : public QWidget
{
    Q_OBJECT
public:
    PanelTabPage(QWidget *content, PanelHelpBackgroundView *help, QWidget *parent = nullptr);
    // Controls made when the tab is first shown (ensureContent()); an empty
    // stand-in until then, so that a large selection costs nothing for tabs
    // never looked at.
    PanelTabPage(std::function<QWidget *()> makeContent, PanelHelpBackgroundView *help, QWidget *parent = nullptr);
    void ensureContent();

    QWidget *content() const { return m_content; }
    PanelHelpBackgroundView *help() const { return m_help; }

    // The height the tab needs at `width`, with or without its help strip.
    int neededHeight(int width, bool showHelp) const;
    void setHelpShown(bool shown);

    static constexpr int HelpMargin = 8;

Q_SIGNALS:
    // The controls need another height: rows came or went, a document
    // arrived.
    void neededHeightChanged();

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();

    QWidget *m_content;
    PanelHelpBackgroundView *m_help;
    std::function<QWidget *()> m_makeContent;
};
