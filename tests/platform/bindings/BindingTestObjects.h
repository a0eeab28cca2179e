/*
 * Supplies the binding tests with a controller whose "owner" key leads to a managed object, and
 * with a store that makes such owners and items linked to them.
 */
#pragma once

#include "platform/bindings/KeyPathLink.h"
#include "platform/bindings/KeyedController.h"
#include "platform/store/ManagedObject.h"
#include "platform/store/ManagedObjectContext.h"
#include "platform/undo/UndoManager.h"
#include "platform/store/StoreTestModel.h"

#include <QString>

// A controller like the document: one key leading to a managed object, one
// plain value, and nothing else.
class FakeDocument : public KeyedController
{
public:
    void setOwner(ManagedObject *owner)
    {
        // The new link is set before the change is announced, so an observer that reads the key
        // from its callback gets the new owner.
        m_owner = KeyPathLink(owner);
        didChangeValueForKey(QStringLiteral("owner"));
    }

    bool hasKey(const QString &key) const override { return key == QLatin1String("owner"); }
    QVariant valueForKey(const QString &key) const override
    {
        return key == QLatin1String("owner") ? m_owner.toValue() : QVariant();
    }
    QString controllerName() const override { return QStringLiteral("FakeDocument"); }

private:
    KeyPathLink m_owner;
};

// A context of the store's test model with an undo history.
struct BindingTestStore
{
    BindingTestStore() { context.setUndoManager(&undo); }

    ManagedObject *owner(const QString &name)
    {
        ManagedObject *made = context.insertNewObject(QStringLiteral("Owner"));
        made->setValueForKey(name, QStringLiteral("name"));
        return made;
    }

    // Without an owner the item's link is left empty.
    ManagedObject *item(ManagedObject *owner = nullptr)
    {
        ManagedObject *made = context.insertNewObject(QStringLiteral("Item"));
        made->setObjectForKey(owner, QStringLiteral("owner"));
        return made;
    }

    // Declared before the context, which is given its address, so the history is destroyed after
    // the context.
    UndoManager undo;
    ManagedObjectContext context{storeTestModel()};
};
