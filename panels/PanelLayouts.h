#pragma once

class QFormLayout;
class QWidget;

// The form of a panel's tab: labels beside their fields, and a row too wide
// for the panel with its field under the label, so no text is cut.
QFormLayout *makePanelForm(QWidget *tab);

