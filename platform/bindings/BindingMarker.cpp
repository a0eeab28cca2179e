#include "platform/bindings/BindingMarker.h"

#include "platform/bindings/BindingOptions.h"

bool isBindingMarker(const QVariant &value)
{
    return value.metaType() == QMetaType::fromType<BindingMarker>();
}

bool isBindingMarker(const QVariant &value, BindingMarker marker)
{
    return isBindingMarker(value) && value.value<BindingMarker>() == marker;
}

bool takesInput(const QVariant &shown, const BindingOptions &options)
{
    if (!isBindingMarker(shown))
        return true;
    return isBindingMarker(shown, BindingMarker::MultipleValues) && options.allowsEditingMultipleValuesSelection
        && !options.enabledOnlyForRealValue;
}
