#pragma once

#include "platform/store/ManagedObject.h"
#include "platform/store/UndoRegistrationPause.h"
#include "platform/undo/UndoManager.h"

#include <functional>
#include <memory>
#include <optional>

class OVManagedObject;

// One change an object makes undoable itself, for the length of a scope:
// registers `undo` as the change's inverse, names the step by `actionNameKey`
// (a key of "UndoActionStrings"; null leaves the name as it is) and keeps the
// store's own change tracking out of it, so the change, whatever else it sets
// off, is exactly one named step.
//
// Nothing is registered when the object's own registration is suppressed or
// it refuses (OVManagedObject::registersOwnUndo()), when it has no undo
// manager or is deleted, or while registration is off (a setter called from
// inside another that registered): the change is then left to whoever tracks
// it. The name is left alone while the object's names are suppressed.
//
// A change's consequences for other objects that must be undone with it (a
// master look copied to the days that follow it) cannot be made inside the
// step, where the store records nothing: they wait for whenStepsClose().
class UndoableChange
{
public:
    UndoableChange(OVManagedObject &object, UndoManager::Action undo, const char *actionNameKey);
    ~UndoableChange();
    UndoableChange(const UndoableChange &) = delete;
    UndoableChange &operator=(const UndoableChange &) = delete;

    bool registered() const { return m_pause.has_value(); }
    // Whether a change made now would register its undo action: a caller
    // that must read the old value to make one can leave it unread.
    static bool wouldRegister(const OVManagedObject &object);

    // Runs `work` once every registered step under way has closed, so that
    // what it changes is recorded with the step (the store's registration is
    // on again); at once when none is under way. Main thread only, as the
    // store is.
    static void whenStepsClose(std::function<void()> work);

    // What `change` makes of several objects, or of objects whose setters
    // register nothing of their own (the store's tracking records it), as
    // one undo step named by `actionNameKey` unless `object`'s names are
    // suppressed; what was pending before goes ahead of it. Nothing is
    // grouped or named while registration is off or a step is replayed.
    static void trackedAsOneStep(OVManagedObject &object, const char *actionNameKey,
                                 const std::function<void()> &change);

    // An undo action that runs `call` on `self` if it still lives: undo
    // steps may outlive the objects they change.
    template<class Self, class Call>
    static UndoManager::Action callOn(Self &self, Call call)
    {
        const std::weak_ptr<ManagedObject> weakSelf = self.weak_from_this();
        return [weakSelf, call = std::move(call)] {
            if (const auto live = weakSelf.lock())
                call(static_cast<Self &>(*live));
        };
    }

private:
    std::optional<UndoRegistrationPause> m_pause;
};
