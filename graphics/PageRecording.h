#pragma once

#include <QPicture>

// A recording of page drawing. Text drawn into it is laid out at page
// resolution (PageResolution.h) and is replayed at that resolution, so it
// comes out at its point size on any device. A plain picture lays text out at
// the screen's resolution: a 12-point font 16 units tall at 96 dpi. Replay it
// with drawRecording.
class PageRecording : public QPicture
{
protected:
    int metric(PaintDeviceMetric metric) const override;
};
