#pragma once

#include <QMetaType>
#include <QVariant>

struct BindingOptions;

// What a bound key path answers instead of a value when there is none to
// show: nothing selected, selected objects that disagree, or objects that do
// not have the key.
enum class BindingMarker {
    NoSelection,
    MultipleValues,
    NotApplicable,
};

Q_DECLARE_METATYPE(BindingMarker)

bool isBindingMarker(const QVariant &value);
bool isBindingMarker(const QVariant &value, BindingMarker marker);

// Whether a view showing `shown` takes input under `options`.
bool takesInput(const QVariant &shown, const BindingOptions &options);
