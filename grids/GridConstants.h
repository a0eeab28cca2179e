#pragma once

#include "model/ModelConstants.h"

#include <QString>

// Texts of the grids that other code and stored documents name.

// Entities.
inline const QString GridEntity = QStringLiteral("Grid");
inline const QString MonthGridEntity = QStringLiteral("MonthGrid");
inline const QString WeekGridEntity = QStringLiteral("WeekGrid");
inline const QString DayGridEntity = QStringLiteral("DayGrid");
inline const QString GridWeekDayEntity = QStringLiteral("GridWeekDay");
inline const QString GridDimensionsEntity = QStringLiteral("GridDimensions");
inline const QString DayLayoutEntity = QStringLiteral("DayLayout");

// Relationships of a grid, also the keys of its dictionary form.
inline const QString DaysKey = QStringLiteral("days");
inline const QString CalendarDimensionsKey = QStringLiteral("calendarDimensions");
inline const QString IntervalDimensionsKey = QStringLiteral("intervalDimensions");

// Relationships back to the grid.
inline const QString GridKey = QStringLiteral("grid");
inline const QString CalendarGridKey = QStringLiteral("calendarGrid");
inline const QString IntervalGridKey = QStringLiteral("intervalGrid");

// Posted (queued, once a turn) with the grid's layout when per-day styles
// changed in bulk, for the inspectors.
inline const QString GridInspectedTargetDisplayStylesChanged = QStringLiteral("GridInspectedTargetDisplayStylesChanged");

// The clipboard type of a day cell's copied display style.
inline const QString DisplayStylePboardType = QStringLiteral("DisplayStylePboardType");

// Posted at once, with the grid as sender, when a grid that had events
// selected in its cells lets them all go.
inline const QString GridUnselectedAllEventsNotification = QStringLiteral("GridUnselectedAllEventsNotification");
