#pragma once

#include <QString>
#include <QVariant>

// A named converter between the model's values and a view's (a fraction
// shown as a percentage, points shown in the display unit). Bindings name
// them; each has one shared instance, registered under its name when it is
// first made (sharedValueTransformer()), so the registry holds one per name.
// Converters that need the types of an upper layer are registered by that
// layer at launch.
//
// Markers (BindingMarker) pass through both ways unchanged; everything else,
// null included, is the converter's to turn.
class ValueTransformer
{
public:
    virtual ~ValueTransformer() = default;

    QVariant transformedValue(const QVariant &value) const;
    QVariant reverseTransformedValue(const QVariant &value) const;
    virtual bool allowsReverseTransformation() const { return true; }

    // Null for a name nobody registered.
    static const ValueTransformer *valueTransformerForName(const QString &name);
    // The converter stays registered for the rest of the run; a second one
    // under a name already taken is refused with a log line.
    static void setValueTransformer(const ValueTransformer *transformer, const QString &name);

protected:
    virtual QVariant transform(const QVariant &value) const = 0;
    virtual QVariant reverseTransform(const QVariant &value) const = 0;
};

// The shared instance of converter class T, registered under `name` when it
// is first asked for.
template<class T>
const T &sharedValueTransformer(const QString &name)
{
    static const T shared;
    static const bool registered = (ValueTransformer::setValueTransformer(&shared, name), true);
    Q_UNUSED(registered);
    return shared;
}
