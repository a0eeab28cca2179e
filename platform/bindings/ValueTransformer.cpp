/*
 * Keeps the table of converters by name and lets binding markers bypass conversion in both
 * directions. The table holds plain pointers and owns nothing, so a registered converter has to
 * outlive every lookup.
 */
#include "platform/bindings/ValueTransformer.h"

#include "platform/PlatformLog.h"
#include "platform/bindings/BindingMarker.h"
#include "platform/bindings/PlatformValueTransformers.h"

#include <QHash>

namespace {

QHash<QString, const ValueTransformer *> &registry()
{
    // Made on first use, so a converter may register before anything else here has run.
    static QHash<QString, const ValueTransformer *> transformers;
    return transformers;
}

} // namespace

QVariant ValueTransformer::transformedValue(const QVariant &value) const
{
    return isBindingMarker(value) ? value : transform(value);
}

QVariant ValueTransformer::reverseTransformedValue(const QVariant &value) const
{
    return isBindingMarker(value) ? value : reverseTransform(value);
}

const ValueTransformer *ValueTransformer::valueTransformerForName(const QString &name)
{
    registerPlatformValueTransformers();
    return registry().value(name);
}

void ValueTransformer::setValueTransformer(const ValueTransformer *transformer, const QString &name)
{
    const auto found = registry().constFind(name);
    // The same instance may register again without effect; a different one is refused and the
    // first stays.
    if (found != registry().constEnd() && found.value() != transformer) {
        qCWarning(platformLog, "ValueTransformer::setValueTransformer: \"%s\" is registered already", qPrintable(name));
        return;
    }
    registry().insert(name, transformer);
}
