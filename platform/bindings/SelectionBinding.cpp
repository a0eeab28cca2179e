/*
 * Answers one key path over all objects of a selection controller, either as one common value or
 * marker, or as a list. follow() builds m_values for the current content and runs again when the
 * content changes, while reads and writes go through m_values by index. Changes of the content and
 * of single values both end in m_observers. The controller may go first, so its lifetime is
 * checked before it is used.
 */
#include "platform/bindings/SelectionBinding.h"

#include "platform/PlatformLog.h"
#include "platform/bindings/BindingConstants.h"
#include "platform/bindings/BindingMarker.h"
#include "platform/bindings/KeyOfEachManagedObject.h"
#include "platform/bindings/ObjectsKeyWatch.h"
#include "platform/bindings/PathOnEachObject.h"
#include "platform/bindings/SelectionController.h"
#include "platform/undo/UndoManager.h"

#include <optional>

SelectionBinding::SelectionBinding(const SelectionController &controller, QString path, Answer answer,
                                   BindingOptions options)
    : m_controller(controller)
    , m_controllerLifetime(controller.lifetime())
    , m_path(std::move(path))
    , m_answer(answer)
    , m_options(std::move(options))
{
    // follow() runs before the observers are told, because they may read value() at once and must
    // find the new objects there, not the old ones.
    m_contentObservation = controller.observeKey(SelectedObjectsKey, [this] {
        follow();
        m_observers.changed();
    });
    follow();
}

SelectionBinding::~SelectionBinding() = default;

// The rest of the path watched on each object: read straight off managed
// objects where it is one key, else through a path observer for each.
void SelectionBinding::follow()
{
    m_values.reset();
    // m_controller is a plain reference and must not be touched once the lifetime has expired. The
    // empty list used then makes the common value NoSelection and the list of values empty.
    const QList<KeyPathLink> objects = m_controllerLifetime.expired() ? QList<KeyPathLink>() : m_controller.content();
    auto changed = [this] { m_observers.changed(); };
    if (KeyOfEachManagedObject::serves(objects, m_path)) {
        // Bindings that follow the same content get the same watch from the controller, so each
        // object is observed once for all of them.
        std::shared_ptr<ObjectsKeyWatch> watch = m_controllerLifetime.expired()
            ? std::make_shared<ObjectsKeyWatch>(objects)
            : m_controller.watchOf(objects);
        m_values = std::make_unique<KeyOfEachManagedObject>(objects, m_path, m_options, std::move(watch),
                                                            std::move(changed));
    }
    else
        m_values = std::make_unique<PathOnEachObject>(objects, m_path, m_options, std::move(changed));
}

QVariant SelectionBinding::value() const
{
    return m_answer == CommonValue ? commonValue() : QVariant(everyValue());
}

// An object deleted since it was selected no longer counts. The first value
// that differs decides: thousands of selected events are not all read.
QVariant SelectionBinding::commonValue() const
{
    // Asked before values are compared, so a missing key outweighs a difference: with 1, 2 and an
    // object without the key the answer is NotApplicable, not MultipleValues.
    if (m_values->anyAliveLacksKey())
        return QVariant::fromValue(BindingMarker::NotApplicable);
    // Optional, so that a null first value still counts as a value. For 10, 10, 12 the third value
    // differs and gives MultipleValues; 10, 10 gives 10; with no living object it stays empty and
    // gives NoSelection.
    std::optional<QVariant> common;
    for (qsizetype index = 0; index < m_values->count(); ++index) {
        if (!m_values->isAlive(index))
            continue;
        QVariant value = m_values->value(index);
        if (!common)
            common = std::move(value);
        else if (value != *common)
            return QVariant::fromValue(BindingMarker::MultipleValues);
    }
    return common ? *common : QVariant::fromValue(BindingMarker::NoSelection);
}

QVariantList SelectionBinding::everyValue() const
{
    QVariantList values;
    values.reserve(m_values->count());
    for (qsizetype index = 0; index < m_values->count(); ++index) {
        // Skipped objects leave no gap, so a position in the result need not be the object's
        // index: with the second of three deleted, the third object's value comes at position 1.
        if (m_values->isAlive(index))
            values.append(m_values->value(index));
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
        // The first undo manager found serves the whole write; the pointer stays null when no
        // object has one.
        if ((undo = object.undoManager()))
            break;
    }
    // Lives until the method returns, so it spans all the writes of the loop below; it has to be
    // made before the first of them.
    const UndoManager::Grouping oneStep(undo);
    for (qsizetype index = 0; index < m_values->count(); ++index) {
        // Objects without the key are passed over rather than stopping the write, so a mixed
        // selection is set where it can be, even though its common value reads NotApplicable.
        if (m_values->isAlive(index) && !m_values->lacksKey(index))
            m_values->setValue(index, value);
    }
}

BindingObservation SelectionBinding::observe(std::function<void()> changed)
{
    return m_observers.add(std::move(changed));
}
