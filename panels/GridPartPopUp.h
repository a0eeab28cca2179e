#pragma once

#include "platform/bindings/BindingObservation.h"

#include <QComboBox>

class GridPartTarget;

// The grid pane's pop-up of grid parts: the selected days (while there are
// some), the whole calendar's cells of each kind and the current page's.
// Choosing one makes it what the grid and day panes edit.
class GridPartPopUp : public QComboBox
{
    Q_OBJECT
public:
    explicit GridPartPopUp(GridPartTarget &target, QWidget *parent = nullptr);
    ~GridPartPopUp() override;

    void showPart();

private:
    GridPartTarget &m_target;
    BindingObservation m_watch;
};
