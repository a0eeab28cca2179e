#include "platform/bindings/BoundValue.h"

#include "platform/bindings/BindingMarker.h"
#include "platform/bindings/BindingOptions.h"

bool BoundValue::isEditable() const
{
    return takesInput(value(), BindingOptions());
}
