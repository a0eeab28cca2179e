#include "platform/bindings/KeyOfEachManagedObject.h"

#include "platform/bindings/BindingFaults.h"
#include "platform/bindings/BindingMarker.h"
#include "platform/bindings/BindingOptions.h"
#include "platform/bindings/ObjectsKeyWatch.h"
#include "platform/store/ManagedObject.h"

#include <algorithm>
#include <typeinfo>

bool KeyOfEachManagedObject::serves(const QList<KeyPathLink> &objects, const QString &path)
{
    return !path.isEmpty() && !path.contains(QLatin1Char('.'))
        && std::all_of(objects.begin(), objects.end(), [](const KeyPathLink &object) { return object.managedObject(); });
}

KeyOfEachManagedObject::KeyOfEachManagedObject(const QList<KeyPathLink> &objects, const QString &key,
                                               const BindingOptions &options, std::shared_ptr<ObjectsKeyWatch> watch,
                                               std::function<void()> changed)
    : m_key(key)
    , m_reportsLackingKey(options.raisesForNotApplicableKeys)
    , m_changed(std::move(changed))
    , m_objects(objects)
    , m_watch(std::move(watch))
{
    // Whether an object has the key is a matter of its kind, its class and
    // entity: asked once for each run of objects of one kind, which a
    // selection of thousands of imported events is.
    const std::type_info *kind = nullptr;
    const EntityDescription *entity = nullptr;
    bool kindHasKey = true;
    for (qsizetype index = 0; index < m_objects.size(); ++index) {
        ManagedObject *object = m_objects.at(index).managedObject();
        if (!object)
            continue;
        if (!kind || typeid(*object) != *kind || object->entity() != entity) {
            kind = &typeid(*object);
            entity = object->entity();
            kindHasKey = object->hasKey(m_key);
        }
        if (!kindHasKey) {
            m_lacking.push_back(index);
            reportIfLacking(*object);
        }
    }
    // Deletion comes under the empty key.
    m_observation = m_watch->observeKeys(
        {m_key, QString()},
        std::make_shared<const KeyObserverList::Callback>([this](const KeyChange &change) { objectChanged(change); }));
}

void KeyOfEachManagedObject::objectChanged(const KeyChange &change)
{
    if (!change.key.isEmpty()) {
        if (!change.prior)
            m_changed();
        return;
    }
    if (change.object && !change.object->isDeleted())
        reportIfLacking(*change.object);
    m_changed();
}

KeyOfEachManagedObject::~KeyOfEachManagedObject() = default;

void KeyOfEachManagedObject::reportIfLacking(ManagedObject &object) const
{
    if (m_reportsLackingKey && !object.hasKey(m_key))
        BindingFaults::reportMissingKey(m_key, KeyPathLink(&object).name(), m_key);
}

bool KeyOfEachManagedObject::isAlive(qsizetype index) const
{
    return m_objects.at(index).isAlive();
}

bool KeyOfEachManagedObject::lacksKey(qsizetype index) const
{
    return std::binary_search(m_lacking.begin(), m_lacking.end(), index) && isAlive(index);
}

bool KeyOfEachManagedObject::anyAliveLacksKey() const
{
    return std::any_of(m_lacking.begin(), m_lacking.end(), [this](qsizetype index) { return isAlive(index); });
}

QVariant KeyOfEachManagedObject::value(qsizetype index) const
{
    if (lacksKey(index))
        return QVariant::fromValue(BindingMarker::NotApplicable);
    return m_objects.at(index).valueForKey(m_key);
}

void KeyOfEachManagedObject::setValue(qsizetype index, const QVariant &value)
{
    m_objects.at(index).setValueForKey(value, m_key);
}
