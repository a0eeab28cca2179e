#pragma once

#include <QPointer>

class ManagedObjectContext;
class UndoManager;

// Switches a context's undo registration off for the length of a scope, for
// bookkeeping that is no edit of the user's (a fetch, a cache filled, a new
// document's first objects). What was changed before the scope is folded in
// first, while registration is still on, so it keeps its undo step; what is
// changed inside is folded in at the end without one. Pauses nest.
class UndoRegistrationPause
{
public:
    // A null context pauses nothing.
    explicit UndoRegistrationPause(ManagedObjectContext *context);
    ~UndoRegistrationPause();
    UndoRegistrationPause(const UndoRegistrationPause &) = delete;
    UndoRegistrationPause &operator=(const UndoRegistrationPause &) = delete;

    // The two halves, for a pause that cannot be one scope (one call starts
    // it, another ends it); every begin() needs exactly one end().
    static void begin(ManagedObjectContext *context);
    static void end(ManagedObjectContext *context);

private:
    QPointer<ManagedObjectContext> m_context;
};
