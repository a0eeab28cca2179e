#pragma once

#include <QColor>
#include <QWidget>

class QLabel;

// The strip under a tab that explains it: its text on a rounded field in
// the colours of its pane's category (1 calendar, 2 event, 3 element,
// 4 grid, 5 day).
class PanelHelpBackgroundView : public QWidget
{
    Q_OBJECT
public:
    explicit PanelHelpBackgroundView(const QString &text, QWidget *parent = nullptr);

    int category() const { return m_category; }
    void setCategory(int category);

    struct Colours
    {
        QColor fill;
        QColor frame;
    };
    // White and gray for a category outside 1-5.
    static Colours coloursForCategory(int category);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *m_text;
    int m_category = 0;
};
