#pragma once

#include "platform/bindings/BindingObservation.h"

#include <QWidget>

#include <memory>
#include <vector>

class BoundValue;
class GridPartTarget;

// The fill of the day pane's target styles as the styles draw it (a
// gradient always across); blank while the targets' fills differ.
class DayFillPreview : public QWidget
{
    Q_OBJECT
public:
    explicit DayFillPreview(GridPartTarget &target, QWidget *parent = nullptr);
    ~DayFillPreview() override;

    // Whether the targets share one fill, which the preview shows.
    bool showsFill() const;
    // Whether that fill draws anything: a colour or a gradient.
    bool showsVisibleFill() const;

    QSize sizeHint() const override { return {120, 24}; }

Q_SIGNALS:
    // The targets or their fills changed.
    void fillChanged();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    GridPartTarget &m_target;
    std::vector<std::unique_ptr<BoundValue>> m_fill;
    std::vector<BindingObservation> m_watches;
};
