#pragma once

#include "elements/items/ControlPointCursor.h"

#include <QCursor>
#include <QPixmap>
#include <QPoint>

// The pointer shapes of the handles, drawn by the program itself: a
// double-headed arrow for each of the four resize directions, a curved arrow
// for each of the eight turn directions, and a padlock. Each is made on first
// use and kept for the process's lifetime. Main thread only.

// The cursor of `kind`, with its hot spot at the centre of the picture.
QCursor controlPointQCursor(ControlPointCursor kind);

// Its picture and the pixel of it that is the hot spot.
QPixmap controlPointCursorPixmap(ControlPointCursor kind);
QPoint controlPointCursorHotSpot(ControlPointCursor kind);
