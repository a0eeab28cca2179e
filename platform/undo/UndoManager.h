#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

// The document's undo history, with the classic grouping semantics rather than
// QUndoStack's command objects:
//  - the first registration of an event-loop turn opens a group that is closed
//    at the end of that turn (when groupsByEvent() is on);
//  - groups nest; only a top-level group becomes one undo step;
//  - registration is switched off and on by a nesting counter; while it is
//    off nothing is registered and no step is named, since a name given then
//    could only land on an older, unrelated step; as it goes off and as it
//    comes back on, the object stores fold in their pending changes
//    (checkpoint()), so a change is undoable exactly when it was made with
//    registration on;
//  - undoing a group runs its actions in reverse order; whatever the actions
//    register while undoing is collected as the redo group, and vice versa.
//
// An action belongs to a target (any object address) so that all actions of an
// object can be dropped when the object goes away.
class UndoManager : public QObject
{
    Q_OBJECT
public:
    using Action = std::function<void()>;

    // Registration off for the length of a scope. A null manager switches
    // nothing.
    class [[nodiscard]] RegistrationOff
    {
    public:
        explicit RegistrationOff(UndoManager *manager);
        ~RegistrationOff();
        RegistrationOff(const RegistrationOff &) = delete;
        RegistrationOff &operator=(const RegistrationOff &) = delete;

    private:
        QPointer<UndoManager> m_manager;
    };

    // One group for the length of a scope. A null manager groups nothing.
    class [[nodiscard]] Grouping
    {
    public:
        explicit Grouping(UndoManager *manager);
        ~Grouping();
        Grouping(const Grouping &) = delete;
        Grouping &operator=(const Grouping &) = delete;

    private:
        QPointer<UndoManager> m_manager;
    };

    explicit UndoManager(QObject *parent = nullptr);
    ~UndoManager() override;

    // Registration. Ignored while registration is disabled. Outside any group
    // it opens the automatic group of this turn (or, with groupsByEvent() off,
    // is an error that is logged and ignored).
    void registerUndo(const void *target, Action action);

    void beginUndoGrouping();
    void endUndoGrouping();
    int groupingLevel() const;
    bool groupsByEvent() const;
    void setGroupsByEvent(bool groupsByEvent);

    void disableUndoRegistration();
    void enableUndoRegistration();
    bool isUndoRegistrationEnabled() const;

    // Undo closes the open automatic group first, as the end of the turn would.
    void undo();
    void redo();
    void undoNestedGroup();
    // Undoes the top step as a change called off before it was finished (a
    // gesture cancelled with Escape): it leaves nothing to redo.
    void undoCancelledChange();
    bool canUndo() const;
    bool canRedo() const;
    bool isUndoing() const;
    bool isRedoing() const;

    void setActionName(const QString &name);
    QString undoActionName() const;
    QString redoActionName() const;

    void removeAllActions();
    void removeAllActionsWithTarget(const void *target);

    // 0 means unlimited; older steps beyond the limit are dropped.
    void setLevelsOfUndo(int levels);
    int levelsOfUndo() const;

    // Additions used by named multi-step edits and by unrecorded steps.
    void beginUnrecordedUndoGrouping();
    void endUnrecordedUndoGrouping();
    void endUndoGroupingWithName(const QString &name);

Q_SIGNALS:
    // Emitted when a group is opened or closed, before undo/redo and as
    // registration goes off or comes back on: the moment for object stores to
    // fold their pending changes into the history.
    void checkpoint();
    void didOpenUndoGroup();
    void willCloseUndoGroup();
    void didCloseUndoGroup();
    // A top-level group closed with a new step of the user's: not an empty
    // group, not the redo step of an undo nor the undo step of a redo.
    void didRecordChange();
    void willUndoChange();
    void didUndoChange();
    void willRedoChange();
    void didRedoChange();

private:
    struct Private;
    std::unique_ptr<Private> d;
};
