/*
 * Keeps one path observer for each link, in the order given, and answers each call by index from
 * the observer at that place. Dead links keep their place too, so callers ask isAlive() for an
 * index before they count its value.
 */
#include "platform/bindings/PathOnEachObject.h"

#include "platform/bindings/KeyPathObserver.h"

PathOnEachObject::PathOnEachObject(const QList<KeyPathLink> &objects, const QString &path,
                                   const BindingOptions &options, const std::function<void()> &changed)
{
    m_objects.reserve(size_t(objects.size()));
    m_observations.reserve(size_t(objects.size()));
    for (const KeyPathLink &object : objects) {
        // The observer is stored first because the next line subscribes through back().
        m_objects.push_back(std::make_unique<KeyPathObserver>(object, path, options));
        m_observations.push_back(m_objects.back()->observe(changed));
    }
}

PathOnEachObject::~PathOnEachObject() = default;

bool PathOnEachObject::isAlive(qsizetype index) const
{
    // The index is not checked here or in the other methods; it must lie between 0 and count() -
    // 1.
    return m_objects[size_t(index)]->rootIsAlive();
}

bool PathOnEachObject::lacksKey(qsizetype index) const
{
    return m_objects[size_t(index)]->lacksKey();
}

bool PathOnEachObject::anyAliveLacksKey() const
{
    for (const auto &object : m_objects) {
        // An object that is gone doesn't count even if its key is missing, and the first living
        // one without the key ends the search.
        if (object->lacksKey() && object->rootIsAlive())
            return true;
    }
    return false;
}

QVariant PathOnEachObject::value(qsizetype index) const
{
    return m_objects[size_t(index)]->value();
}

void PathOnEachObject::setValue(qsizetype index, const QVariant &value)
{
    m_objects[size_t(index)]->setValue(value);
}
