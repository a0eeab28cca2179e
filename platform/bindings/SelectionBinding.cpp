#include "platform/bindings/SelectionBinding.h"

#include "platform/PlatformLog.h"
#include "platform/bindings/BindingConstants.h"
#include "platform/bindings/BindingMarker.h"
#include "platform/bindings/KeyPathObserver.h"
#include "platform/bindings/SelectionController.h"
#include "platform/undo/UndoManager.h"

SelectionBinding::SelectionBinding(const SelectionController &controller, QString path, Answer answer,
                                   BindingOptions options)
    : m_controller(controller)
    , m_controllerLifetime(controller.lifetime())
    , m_path(std::move(path))
    , m_answer(answer)
    , m_options(std::move(options))
{
    m_contentObservation = controller.observeKey(SelectedObjectsKey, [this] {
        follow();
        m_observers.changed();
    });
    follow();
}

SelectionBinding::~SelectionBinding() = default;

// One observer of the rest of the path per object.
void SelectionBinding::follow()
{
    m_objectObservations.clear();
    m_objects.clear();
    if (m_controllerLifetime.expired())
        return;
    const QList<KeyPathLink> objects = m_controller.content();
    m_objects.reserve(size_t(objects.size()));
    m_objectObservations.reserve(size_t(objects.size()));
    for (const KeyPathLink &object : objects) {
        m_objects.push_back(std::make_unique<KeyPathObserver>(object, m_path, m_options));
        m_objectObservations.push_back(m_objects.back()->observe([this] { m_observers.changed(); }));
    }
}

QVariant SelectionBinding::value() const
{
    return m_answer == CommonValue ? commonValue() : QVariant(everyValue());
}

// An object deleted since it was selected no longer counts.
QVariant SelectionBinding::commonValue() const
{
    QVariant common;
    bool found = false;
    bool differ = false;
    for (const auto &object : m_objects) {
        if (!object->rootIsAlive())
            continue;
        if (object->lacksKey())
            return QVariant::fromValue(BindingMarker::NotApplicable);
        const QVariant value = object->value();
        if (!found) {
            common = value;
            found = true;
        } else if (!differ && value != common) {
            differ = true;
        }
    }
    if (!found)
        return QVariant::fromValue(BindingMarker::NoSelection);
    return differ ? QVariant::fromValue(BindingMarker::MultipleValues) : common;
}

QVariantList SelectionBinding::everyValue() const
{
    QVariantList values;
    values.reserve(qsizetype(m_objects.size()));
    for (const auto &object : m_objects) {
        if (object->rootIsAlive())
            values.append(object->value());
    }
    return values;
}

void SelectionBinding::setValue(const QVariant &value)
{
    if (m_answer == EveryValue) {
        qCWarning(platformLog, "SelectionBinding::setValue: the list of values of \"%s\" is not written",
                  qPrintable(m_path));
        return;
    }
    if (m_controllerLifetime.expired())
        return;
    const QList<KeyPathLink> objects = m_controller.content();
    UndoManager *undo = nullptr;
    for (const KeyPathLink &object : objects) {
        if ((undo = object.undoManager()))
            break;
    }
    const UndoManager::Grouping oneStep(undo);
    for (const auto &object : m_objects) {
        if (object->rootIsAlive() && !object->lacksKey())
            object->setValue(value);
    }
}

BindingObservation SelectionBinding::observe(std::function<void()> changed)
{
    return m_observers.add(std::move(changed));
}
