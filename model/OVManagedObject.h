#pragma once

#include "platform/store/ManagedObject.h"
#include "platform/undo/UndoManager.h"

#include <QString>
#include <QVariant>

#include <type_traits>

// Base of the entities with undoable setters of their own. Two nesting
// counters (never stored, zero for every new or loaded object) let callers
// stop those setters from registering undo, or only from naming the action.
class OVManagedObject : public ManagedObject
{
public:
    void suppressCustomUndoReg();
    void unsuppressCustomUndoReg();
    bool customUndoRegSuppressed() const { return m_suppressCustomUndoReg > 0; }

    void suppressCustomUndoActionNames();
    void unsuppressCustomUndoActionNames();
    // Also true while the undo manager undoes or redoes, so undoing never
    // renames the step being undone.
    bool customUndoNameRegSuppressed() const;

protected:
    // The undoable attribute setter: unless suppressed (or `mayRegister` is
    // false), registers `setter` with the old value as one named step and
    // keeps the context's own change tracking from adding a second entry;
    // then changes the value with will/did change notices.
    template <class Self, class Value>
    void setAttributeUndoably(void (Self::*setter)(Value), const QString &key, const QVariant &value,
                              const char *actionNameKey, bool mayRegister = true)
    {
        using Plain = std::remove_cvref_t<Value>;
        const std::weak_ptr<ManagedObject> weakSelf = weak_from_this();
        const QVariant old = primitiveValueForKey(key);
        const bool registered = beginUndoableChange(
            [weakSelf, setter, old] {
                if (const auto self = weakSelf.lock())
                    (static_cast<Self *>(self.get())->*setter)(old.value<Plain>());
            },
            actionNameKey, mayRegister);
        setValueForKey(value, key);
        endUndoableChange(registered);
    }

    // The two halves of the template, for setters that do more than one change.
    // Answers whether the undo action was registered (and registration then
    // switched off until endUndoableChange()). A null `actionNameKey` leaves
    // the step's name as it is.
    bool beginUndoableChange(UndoManager::Action undo, const char *actionNameKey, bool mayRegister = true);
    void endUndoableChange(bool registered);

private:
    UndoManager *undoManager() const;

    qint32 m_suppressCustomUndoReg = 0;
    qint32 m_suppressCustomUndoNameReg = 0;
};
