#include "platform/bindings/BindingMarker.h"

bool isBindingMarker(const QVariant &value)
{
    return value.metaType() == QMetaType::fromType<BindingMarker>();
}
