#pragma once

class QFormLayout;
class QTableView;
class QWidget;

// The form of a panel's tab: labels beside their fields, and a row too wide
// for the panel with its field under the label, so no text is cut.
QFormLayout *makePanelForm(QWidget *tab);

// The table is as tall as its rows (compact, one line of text each), and
// stays so as rows come and go: a short list never scrolls.
void keepEveryRowShown(QTableView &table);
