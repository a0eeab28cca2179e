#pragma once

#include "graphics/SpacePoint.h"

// A point of a grid's own space: its element space, the page before the
// grid's turn, where its cells and events are laid out and hit-tested. A
// page point becomes one only through the grid's convertPointFromLayout.
using GridPoint = ElementPoint;
