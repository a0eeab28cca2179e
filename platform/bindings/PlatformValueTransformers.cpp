/*
 * Asks for the shared instance of each converter and drops the result, since the call is made only
 * to get it registered. A converter left out here can't be found by name until something else has
 * asked for its instance.
 */
#include "platform/bindings/PlatformValueTransformers.h"

#include "platform/bindings/converters/AngleSliderValueTransformer.h"
#include "platform/bindings/converters/LayoutPageValueTransformer.h"
#include "platform/bindings/converters/NormalizedPercentageValueTransformer.h"
#include "platform/bindings/converters/OnesBasedIndexValueTransformer.h"

void registerPlatformValueTransformers()
{
    NormalizedPercentageValueTransformer::sharedNormalizedPercentageValueTransformer();
    AngleSliderValueTransformer::sharedAngleSliderValueTransformer();
    OnesBasedIndexValueTransformer::sharedOnesBasedIndexValueTransformer();
    LayoutPageValueTransformer::sharedLayoutPageValueTransformer();
}
