#pragma once

#include <QWidget>

class BoundCheckBox;
class GridPartPopUp;
class GridPartTarget;
class PanelActiveDocumentController;

// The grid pane's Display tab: the part of the selected grids the grid and
// day panes edit, and what the grids show.
class GridDisplayTab : public QWidget
{
    Q_OBJECT
public:
    GridDisplayTab(PanelActiveDocumentController &activeDocument, GridPartTarget &target, QWidget *parent = nullptr);
    ~GridDisplayTab() override;

    GridPartPopUp *partPopUp() const { return m_part; }

private:
    GridPartPopUp *m_part;
};
