#pragma once

// Where the cells a grid has drawn so far end, kept while it draws them: in a
// grid without spacing a rectangular cell starts where the one before it
// ended, so neighbours join without a hairline gap between them. Selection
// and hit testing read them afterwards as what is on screen.
struct GridDrawnEdges
{
    float lastDayRightEdgeDrawn = 0;
    float lastDayBottomEdgeDrawn = 0;
};
