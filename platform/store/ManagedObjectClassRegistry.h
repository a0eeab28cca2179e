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
    // Makes `count` objects at once, in one ObjectBlock: a series' new
    // occurrences, which are made and let go together.
    using BatchFactory = std::vector<std::shared_ptr<ManagedObject>> (*)(qsizetype count);

private:
    struct Registration
    {
        Factory single = nullptr;
        BatchFactory batch = nullptr;
    };

public:
    template<class T>
    static Factory factoryOf()
    {
        return [] { return std::shared_ptr<ManagedObject>(std::make_shared<T>()); };
    }
    template<class T>
    static BatchFactory batchFactoryOf()
    {
        return [](qsizetype count) {
            const ObjectBlockAllocator<T> allocator(std::make_shared<ObjectBlock>(std::size_t(count)));
            std::vector<std::shared_ptr<ManagedObject>> made;
            made.reserve(std::size_t(count));
            for (qsizetype index = 0; index < count; ++index)
                made.push_back(std::allocate_shared<T>(allocator));
            return made;
        };
    }
    // A class registered with a factory alone has its objects made one by one.
    static void registerClass(const QString &entityName, Factory factory, BatchFactory batchFactory = nullptr);
    template<class T>
    static void registerClass(const QString &entityName)
    {
        registerClass(entityName, factoryOf<T>(), batchFactoryOf<T>());
    }
    static std::shared_ptr<ManagedObject> create(const EntityDescription &entity);
    // What create() makes the entity's objects with, looked up once for many.
    static Factory factoryFor(const EntityDescription &entity);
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
        std::optional<Registration> m_previous;
    };

private:
    static QHash<QString, Registration> &registrations();
    static const Registration *registrationFor(const EntityDescription &entity);
};
