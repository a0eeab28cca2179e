/*
 * Keeps one process-wide table from entity name to the functions that make its objects. Both
 * create() and createMany() resolve the entity through makersFor() at each call, so a changed
 * registration affects later objects, not those already made.
 */
#include "platform/store/ManagedObjectClassRegistry.h"

#include "platform/store/EntityDescription.h"
#include "platform/store/ManagedObject.h"

QHash<QString, ManagedObjectClassRegistry::Makers> &ManagedObjectClassRegistry::registrations()
{
    // Built on first use, so a registration run during static initialisation finds the table
    // ready.
    static QHash<QString, Makers> registered;
    return registered;
}

void ManagedObjectClassRegistry::registerClass(const QString &entityName, Factory factory, BlockFactory blockFactory)
{
    // Replaces an earlier entry for the same name.
    registrations().insert(entityName, Makers{factory, blockFactory});
}

ManagedObjectClassRegistry::Makers ManagedObjectClassRegistry::makersFor(const EntityDescription &entity)
{
    const QHash<QString, Makers> &registered = registrations();
    // Starts at the entity itself, so its own entry wins over an ancestor's.
    for (const EntityDescription *candidate = &entity; candidate; candidate = candidate->parent()) {
        if (const auto found = registered.constFind(candidate->name()); found != registered.cend())
            return found.value();
    }
    return {factoryOf<ManagedObject>(), blockFactoryOf<ManagedObject>()};
}

std::shared_ptr<ManagedObject> ManagedObjectClassRegistry::create(const EntityDescription &entity)
{
    return makersFor(entity).single();
}

std::vector<std::shared_ptr<ManagedObject>> ManagedObjectClassRegistry::createMany(const EntityDescription &entity,
                                                                                  qsizetype count)
{
    std::vector<std::shared_ptr<ManagedObject>> made;
    // Must precede the casts below: a negative count would become a huge size_t.
    if (count <= 0)
        return made;
    const Makers makers = makersFor(entity);
    made.reserve(size_t(count));
    if (!makers.inBlock) {
        for (qsizetype index = 0; index < count; ++index)
            made.push_back(makers.single());
        return made;
    }
    const ObjectBlockAllocator<ManagedObject> block(static_cast<size_t>(count));
    for (qsizetype index = 0; index < count; ++index)
        made.push_back(makers.inBlock(block));
    return made;
}

ManagedObjectClassRegistry::ScopedRegistration::ScopedRegistration(const QString &entityName, Factory factory)
    : m_entityName(entityName)
{
    // Looks up only the entity's own entry, before it is overwritten; a class inherited from an
    // ancestor counts as none.
    if (const auto found = registrations().constFind(entityName); found != registrations().cend())
        m_previous = found.value();
    registerClass(entityName, factory);
}

ManagedObjectClassRegistry::ScopedRegistration::~ScopedRegistration()
{
    // Nested scopes for one entity must end in reverse order, as each restores what it found.
    if (m_previous)
        registrations().insert(m_entityName, *m_previous);
    else
        registrations().remove(m_entityName);
}
