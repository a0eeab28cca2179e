#pragma once

#include "grids/mouse/GridDrag.h"

#include <QList>
#include <QRectF>

class CalendarView;
class DisplayItem;

// A rubber band pulled from a press on no element, to the release: the
// elements it meets are selected as it grows and shrinks. With `adding`
// (Shift at the press) it adds to the selection and never takes away, so an
// element the band has touched stays selected. The band is shown on the
// view while it runs. Letting go of a band that holds no element clears the
// event list's selection too.
class BandSelectionDrag : public GridDrag
{
public:
    enum class Mode {
        Replacing,
        Adding,
    };

    BandSelectionDrag(CalendarView &view, const PagePoint &start, Mode mode);

    void dragTo(const PagePoint &pagePoint, DragInfoTip &tip) override;
    void released(Qt::KeyboardModifiers modifiers) override;

    // The band from the press to `point`: at least one point each way,
    // widened to whole points.
    static QRectF bandBetween(const PagePoint &start, const PagePoint &point);

private:
    void apply(const QRectF &band);

    CalendarView &m_view;
    PagePoint m_start;
    Mode m_mode;
    QList<DisplayItem *> m_applied;
};
