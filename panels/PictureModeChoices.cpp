/*
 * Builds the title and mode pairs anew at each call, looking each title up by its key.
 */
#include "panels/PictureModeChoices.h"

#include "graphics/ImagePlacement.h"
#include "platform/strings/LocalizedString.h"

QList<QPair<QString, int>> pictureModeChoices()
{
    // The mode travels as a plain int, so whoever reads a choice must cast it back to the enum.
    const auto mode = [](const char *key, ImagePlacement::Mode value) {
        return QPair<QString, int>(ovString(QLatin1String(key)), int(value));
    };
    // The value identifies a choice, not its place in the list.
    return {mode("InspectorPictureModeCentered", ImagePlacement::CenteredMode),
            mode("InspectorPictureModeStretched", ImagePlacement::StretchedMode),
            mode("InspectorPictureModeFree", ImagePlacement::FreeMode),
            mode("InspectorPictureModeTiled", ImagePlacement::TiledMode),
            mode("InspectorPictureModeFitted", ImagePlacement::FittedMode),
            mode("InspectorPictureModeMinXEdge", ImagePlacement::MinXEdgeMode),
            mode("InspectorPictureModeMaxXEdge", ImagePlacement::MaxXEdgeMode),
            mode("InspectorPictureModeMinYEdge", ImagePlacement::MinYEdgeMode),
            mode("InspectorPictureModeMaxYEdge", ImagePlacement::MaxYEdgeMode)};
}
