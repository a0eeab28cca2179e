#include "platform/bindings/KeyOfEachManagedObject.h"

#include "platform/bindings/BindingFaults.h"
#include "platform/bindings/BindingMarker.h"
#include "platform/bindings/BindingOptions.h"
#include "platform/store/ManagedObject.h"

#include <algorithm>

bool KeyOfEachManagedObject::serves(const QList<KeyPathLink> &objects, const QString &path)
{
    return !path.isEmpty() && !path.contains(QLatin1Char('.'))
        && std::all_of(objects.begin(), objects.end(), [](const KeyPathLink &object) { return object.managedObject(); });
}

KeyOfEachManagedObject::KeyOfEachManagedObject(const QList<KeyPathLink> &objects, const QString &key,
                                               const BindingOptions &options, std::function<void()> changed)
    : m_key(key)
    , m_reportsLackingKey(options.raisesForNotApplicableKeys)
    , m_changed(std::move(changed))
    , m_objects(objects)
{
    // Deletion is told under the empty key.
    const auto deletionChanged = std::make_shared<const KeyObserverList::Callback>([this](const KeyChange &change) {
        if (change.object && !change.object->isDeleted())
            reportIfLacking(*change.object);
        m_changed();
    });
    const auto keyOrDeletionChanged =
        std::make_shared<const KeyObserverList::Callback>([this, deletionChanged](const KeyChange &change) {
            if (change.key.isEmpty())
                (*deletionChanged)(change);
            else if (!change.prior)
                m_changed();
        });
    // The key and the deletion as one observation: for thousands of selected
    // events, one observation to make and to end for each rather than two.
    const QStringList keyAndDeletion{m_key, QString()};
    m_observations.reserve(size_t(m_objects.size()));
    for (qsizetype index = 0; index < m_objects.size(); ++index) {
        ManagedObject *object = m_objects.at(index).managedObject();
        if (!object)
            continue;
        if (object->hasKey(m_key)) {
            m_observations.push_back(object->observeKeys(keyAndDeletion, keyOrDeletionChanged));
            continue;
        }
        m_observations.push_back(object->observeDeletion(deletionChanged));
        m_lacking.push_back(index);
        reportIfLacking(*object);
    }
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
