#pragma once

#include "platform/store/ObjectBlock.h"

#include <QHash>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class EntityDescription;
class ManagedObject;

// Which C++ class stands for which entity. An entity without a class of its
// own is made as the class of its nearest registered ancestor entity, and as a
// plain ManagedObject when there is none.
class ManagedObjectClassRegistry
{
public:
    using Factory = std::shared_ptr<ManagedObject> (*)();
    // Makes one object in `block`, past its room on the heap: objects made
    // together (a series' new occurrences, a store file's objects of one
    // entity) then cost the allocator one request a block, not one each.
    using BlockFactory = std::shared_ptr<ManagedObject> (*)(const ObjectBlockAllocator<ManagedObject> &block);
    // What an entity's objects are made with, looked up once for many;
    // no block factory for a class registered with a factory alone.
    struct Makers
    {
        Factory single = nullptr;
        BlockFactory inBlock = nullptr;
    };

    template<class T>
    static Factory factoryOf()
    {
        return [] { return std::shared_ptr<ManagedObject>(std::make_shared<T>()); };
    }
    template<class T>
    static BlockFactory blockFactoryOf()
    {
        return [](const ObjectBlockAllocator<ManagedObject> &block) {
            return std::shared_ptr<ManagedObject>(std::allocate_shared<T>(ObjectBlockAllocator<T>(block)));
        };
    }
    // A class registered with a factory alone has its objects made one by one.
    static void registerClass(const QString &entityName, Factory factory, BlockFactory blockFactory = nullptr);
    template<class T>
    static void registerClass(const QString &entityName)
    {
        registerClass(entityName, factoryOf<T>(), blockFactoryOf<T>());
    }
    static std::shared_ptr<ManagedObject> create(const EntityDescription &entity);
    static Makers makersFor(const EntityDescription &entity);
    // `count` new objects of the entity, made together.
    static std::vector<std::shared_ptr<ManagedObject>> createMany(const EntityDescription &entity, qsizetype count);

    // Makes `factory` the entity's class for the length of a scope, then puts
    // back the class registered before it, or none: a stand-in class must not
    // outlive its scope in a process that runs on.
    class ScopedRegistration
    {
    public:
        ScopedRegistration(const QString &entityName, Factory factory);
        ~ScopedRegistration();
        ScopedRegistration(const ScopedRegistration &) = delete;
        ScopedRegistration &operator=(const ScopedRegistration &) = delete;

    private:
        QString m_entityName;
        std::optional<Makers> m_previous;
    };

private:
    static QHash<QString, Makers> &registrations();
};
