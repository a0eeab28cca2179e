#pragma once

#include "grids/GridPoint.h"
#include "grids/mouse/GridDrag.h"

#include <memory>

class CalendarImage;
class Grid;

// The freely placed picture of a selected day's style slid about: each
// step moves it by as much as the pointer moved since the step before (the
// first since the press) and reads out its new offsets in whole points, as
// one undo step. Only this one picture moves, whichever days share its style.
class DayPictureDrag : public GridDrag
{
public:
    // `pressPoint`: where the press landed.
    DayPictureDrag(Grid &grid, CalendarImage &picture, const GridPoint &pressPoint);

    void dragTo(const PagePoint &pagePoint, DragInfoTip &tip) override;

private:
    std::shared_ptr<Grid> m_grid;
    std::shared_ptr<CalendarImage> m_picture;
    GridPoint m_lastPoint;
};
