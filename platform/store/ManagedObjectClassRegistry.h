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

    static void registerClass(const QString &entityName, Factory factory);
    template <class T>
    static void registerClass(const QString &entityName)
    {
        registerClass(entityName, [] { return std::shared_ptr<ManagedObject>(std::make_shared<T>()); });
    }
    static std::shared_ptr<ManagedObject> create(const EntityDescription &entity);

private:
    static QHash<QString, Factory> &factories();
};
