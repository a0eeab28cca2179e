#pragma once

class QComboBox;
class QFormLayout;
class QWidget;

// The form of a panel's tab: labels beside their fields, and a row too wide
// for the panel with its field under the label, so no text is cut.
QFormLayout *makePanelForm(QWidget *tab);


// The row of `field` (a gradient's angle) shows while the fill pop-up shows
// the gradient fill, whose value is `gradient`, or no one fill (several
// selected); it hides for no fill and a plain colour.
void showRowWhileFillIsGradient(QFormLayout &form, QWidget *field, const QComboBox &fill, int gradient);
