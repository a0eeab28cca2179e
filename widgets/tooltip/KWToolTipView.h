#pragma once

#include <QWidget>

class KWToolTip;

// Draws the tooltip's text on its pale yellow card.
class KWToolTipView : public QWidget
{
public:
    KWToolTipView(const KWToolTip &tooltip, QWidget *parent);

    // 8-bit components, alpha 0.8: the card under the text.
    static QColor fillColor();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const KWToolTip &m_tooltip;
};
