#pragma once

#include "platform/bindings/BindingObservation.h"

#include <QLabel>

class GridPartTarget;

// Says which days the day pane's tabs edit ("Editing: Selected Days"),
// following the part chosen in the grid pane or by selecting days.
class GridPartLabel : public QLabel
{
    Q_OBJECT
public:
    explicit GridPartLabel(GridPartTarget &target, QWidget *parent = nullptr);
    ~GridPartLabel() override;

private:
    void showPart();

    GridPartTarget &m_target;
    BindingObservation m_watch;
};
