#include "platform/store/ManagedObjectClassRegistry.h"

#include "platform/store/EntityDescription.h"
#include "platform/store/ManagedObject.h"

QHash<QString, ManagedObjectClassRegistry::Factory> &ManagedObjectClassRegistry::factories()
{
    static QHash<QString, Factory> registered;
    return registered;
}

void ManagedObjectClassRegistry::registerClass(const QString &entityName, Factory factory)
{
    factories().insert(entityName, factory);
}

std::shared_ptr<ManagedObject> ManagedObjectClassRegistry::create(const EntityDescription &entity)
{
    return factoryFor(entity)();
}

ManagedObjectClassRegistry::Factory ManagedObjectClassRegistry::factoryFor(const EntityDescription &entity)
{
    for (const EntityDescription *candidate = &entity; candidate; candidate = candidate->parent()) {
        if (const Factory factory = factories().value(candidate->name()))
            return factory;
    }
    return factoryOf<ManagedObject>();
}

ManagedObjectClassRegistry::ScopedRegistration::ScopedRegistration(const QString &entityName, Factory factory)
    : m_entityName(entityName)
    , m_previous(factories().value(entityName))
{
    registerClass(entityName, factory);
}

ManagedObjectClassRegistry::ScopedRegistration::~ScopedRegistration()
{
    if (m_previous)
        factories().insert(m_entityName, m_previous);
    else
        factories().remove(m_entityName);
}
