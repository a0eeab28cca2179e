#pragma once

#include "widgets/buttons/EndCapControl.h"
#include "widgets/buttons/KWEndCapPopUpButtonCell.h"

#include <QComboBox>
#include <QImage>

// A pop-up button whose whole face is drawn from end-cap pictures found by a
// base name, showing the chosen item's title; choosing is the combo box's own.
class KWEndCapPopUpButton : public QComboBox, public EndCapControl<KWEndCapPopUpButton, KWEndCapPopUpButtonCell>
{
    Q_OBJECT

public:
    explicit KWEndCapPopUpButton(QWidget *parent = nullptr);

    // Drawn pressed while its list is open.
    bool isPoppedUp() const { return m_poppedUp; }
    void showPopup() override;
    void hidePopup() override;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_poppedUp = false;
};
