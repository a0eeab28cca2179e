#include "elements/ElementValueTransformers.h"

#include "elements/items/RotationRectifierValueTransformer.h"
#include "elements/units/UnitsValueTransformer.h"

void registerElementValueTransformers()
{
    UnitsValueTransformer::sharedUnitsValueTransformer();
    RotationRectifierValueTransformer::sharedRotationRectifierValueTransformer();
}
