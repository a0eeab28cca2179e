#include "graphics/PageRecording.h"

#include "platform/text/PageResolution.h"

int PageRecording::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return PagePointsPerInch;
    default:
        return QPicture::metric(metric);
    }
}
