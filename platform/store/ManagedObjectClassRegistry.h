#pragma once

#include <QHash>
#include <QString>

#include <memory>

class EntityDescription;
class ManagedObject;

// Which C++ class stands for which entity. An entity without a class of its
// own is made as the class of its nearest registered ancestor entity, and as a
// plain ManagedObject when there is none.
class ManagedObjectClassRegistry
{
public:
    using Factory = std::shared_ptr<ManagedObject> (*)();

    template<class T>
    static Factory factoryOf()
    {
        return [] { return std::shared_ptr<ManagedObject>(std::make_shared<T>()); };
    }
    static void registerClass(const QString &entityName, Factory factory);
    template<class T>
    static void registerClass(const QString &entityName)
    {
        registerClass(entityName, factoryOf<T>());
    }
    static std::shared_ptr<ManagedObject> create(const EntityDescription &entity);
    // What create() makes the entity's objects with, looked up once for many.
    static Factory factoryFor(const EntityDescription &entity);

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
        Factory m_previous;
    };

private:
    static QHash<QString, Factory> &factories();
};
