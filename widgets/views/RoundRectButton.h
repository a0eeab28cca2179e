#pragma once

#include <QPushButton>

// A push button in the rounded-rectangle style of small buttons under lists
// and in panels: a capsule with a light grey gradient and a grey outline,
// darker while pressed or checked, outlined in the highlight colour while it
// has the keyboard focus. The label (text and icon) is the style's own.
class RoundRectButton : public QPushButton
{
    Q_OBJECT
public:
    explicit RoundRectButton(QWidget *parent = nullptr);
    explicit RoundRectButton(const QString &text, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
