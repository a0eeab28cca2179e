#pragma once

#include <QString>

// How a view's binding treats what it reads and writes.
struct BindingOptions
{
    // A view showing MultipleValues may write one value to every object.
    bool allowsEditingMultipleValuesSelection = true;
    // The view takes input only while it shows a real value (not even
    // MultipleValues); without it, only no selection and a key not
    // applicable turn it off.
    bool enabledOnlyForRealValue = false;
    // An object lacking the bound key is a programming fault, reported
    // through BindingFaults. Off where a selection may mix kinds of objects,
    // some of which lack the key: they then read NotApplicable quietly.
    bool raisesForNotApplicableKeys = true;
    // The named ValueTransformer between the model's values and the view's.
    QString valueTransformerName = {};
};
