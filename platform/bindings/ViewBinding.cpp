/*
 * Puts a converter and an input check between a view and its source. Reads go from the source
 * through the converter, writes go back through its reverse, and the source's changes are passed
 * on to the view's observers.
 */
#include "platform/bindings/ViewBinding.h"

#include "platform/PlatformLog.h"
#include "platform/bindings/BindingFaults.h"
#include "platform/bindings/BindingMarker.h"
#include "platform/bindings/KeyPathObserver.h"
#include "platform/bindings/ValueTransformer.h"

ViewBinding::ViewBinding(std::unique_ptr<BoundValue> source, BindingOptions options)
    : m_source(std::move(source))
    , m_options(std::move(options))
{
    // The converter is looked up once, here. While m_transformer is null, values pass unconverted
    // both ways.
    if (!m_options.valueTransformerName.isEmpty()) {
        m_transformer = ValueTransformer::valueTransformerForName(m_options.valueTransformerName);
        if (!m_transformer)
            BindingFaults::report(
                QStringLiteral("A binding names the converter \"%1\", which is not registered").arg(m_options.valueTransformerName));
    }
    // The source's changes go through m_observers, which gathers them, so several in one
    // event-loop turn reach the view as one.
    m_sourceObservation = m_source->observe([this] { m_observers.changed(); });
}

ViewBinding::~ViewBinding() = default;

QVariant ViewBinding::value() const
{
    const QVariant value = m_source->value();
    return m_transformer ? m_transformer->transformedValue(value) : value;
}

void ViewBinding::setValue(const QVariant &value)
{
    // Checked at each write, since a change of selection can turn input on or off between two
    // writes.
    if (!isEditable()) {
        qCWarning(platformLog, "ViewBinding::setValue: the bound value takes no input now");
        return;
    }
    if (!m_transformer) {
        m_source->setValue(value);
        return;
    }
    if (!m_transformer->allowsReverseTransformation()) {
        qCWarning(platformLog, "ViewBinding::setValue: \"%s\" converts one way only",
                  qPrintable(m_options.valueTransformerName));
        return;
    }
    m_source->setValue(m_transformer->reverseTransformedValue(value));
}

BindingObservation ViewBinding::observe(std::function<void()> changed)
{
    return m_observers.add(std::move(changed));
}

bool ViewBinding::isEditable() const
{
    // Judged by the source's own value, before conversion.
    return takesInput(m_source->value(), m_options);
}

std::unique_ptr<BoundValue> bindValue(const KeyPathLink &object, const QString &keyPath, const BindingOptions &options)
{
    // The options are needed twice: by the observer for reading the path, and by the binding for
    // the converter and the input check.
    return std::make_unique<ViewBinding>(std::make_unique<KeyPathObserver>(object, keyPath, options), options);
}
