#include "platform/store/ManagedObjectClassRegistry.h"

#include "platform/store/EntityDescription.h"
#include "platform/store/ManagedObject.h"

#include <algorithm>

QHash<QString, ManagedObjectClassRegistry::Registration> &ManagedObjectClassRegistry::registrations()
{
    static QHash<QString, Registration> registered;
    return registered;
}

void ManagedObjectClassRegistry::registerClass(const QString &entityName, Factory factory, BatchFactory batchFactory)
{
    registrations().insert(entityName, Registration{factory, batchFactory});
}

const ManagedObjectClassRegistry::Registration *ManagedObjectClassRegistry::registrationFor(const EntityDescription &entity)
{
    const QHash<QString, Registration> &registered = registrations();
    for (const EntityDescription *candidate = &entity; candidate; candidate = candidate->parent()) {
        if (const auto found = registered.constFind(candidate->name()); found != registered.cend())
            return &found.value();
    }
    return nullptr;
}

std::shared_ptr<ManagedObject> ManagedObjectClassRegistry::create(const EntityDescription &entity)
{
    return factoryFor(entity)();
}

ManagedObjectClassRegistry::Factory ManagedObjectClassRegistry::factoryFor(const EntityDescription &entity)
{
    const Registration *registration = registrationFor(entity);
    return registration ? registration->single : factoryOf<ManagedObject>();
}

std::vector<std::shared_ptr<ManagedObject>> ManagedObjectClassRegistry::createMany(const EntityDescription &entity,
                                                                                  qsizetype count)
{
    const Registration *registration = registrationFor(entity);
    if (registration && registration->batch)
        return registration->batch(count);
    const Factory factory = registration ? registration->single : factoryOf<ManagedObject>();
    std::vector<std::shared_ptr<ManagedObject>> made;
    made.reserve(size_t(std::max<qsizetype>(count, 0)));
    for (qsizetype index = 0; index < count; ++index)
        made.push_back(factory());
    return made;
}

ManagedObjectClassRegistry::ScopedRegistration::ScopedRegistration(const QString &entityName, Factory factory)
    : m_entityName(entityName)
{
    if (const auto found = registrations().constFind(entityName); found != registrations().cend())
        m_previous = found.value();
    registerClass(entityName, factory);
}

ManagedObjectClassRegistry::ScopedRegistration::~ScopedRegistration()
{
    if (m_previous)
        registrations().insert(m_entityName, *m_previous);
    else
        registrations().remove(m_entityName);
}
