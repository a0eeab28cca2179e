#include "platform/undo/UndoManager.h"

#include "platform/PlatformLog.h"
#include "platform/runloop/EventLoopTurn.h"

#include <QtDebug>

#include <algorithm>
#include <deque>
#include <optional>

namespace {

struct RegisteredAction
{
    const void *target;
    UndoManager::Action action;
};

// One undo (or redo) step. Nested groups add nothing of their own: undoing a
// step runs all its actions in reverse registration order, which undoes an
// inner group before the actions registered ahead of it, so one flat list per
// top-level group is all that needs keeping.
struct Step
{
    QString name;
    std::vector<RegisteredAction> actions;
};

using StepStack = std::deque<Step>; // back() is the top

} // namespace

struct UndoManager::Private
{
    explicit Private(UndoManager *owner)
        : q(owner)
    {
    }

    UndoManager *q;
    StepStack undoStack;
    StepStack redoStack;
    std::optional<Step> openStep; // present while groupingLevel > 0
    int groupingLevel = 0;
    int disableCount = 0;
    int levels = 0;
    bool groupsByEvent = true;
    bool undoing = false;
    bool redoing = false;
    bool automaticGroupOpen = false;
    bool automaticCloseScheduled = false;

    void trim(StepStack &stack) const
    {
        while (levels > 0 && stack.size() > std::size_t(levels))
            stack.pop_front();
    }

    void push(StepStack &stack, Step step)
    {
        stack.push_back(std::move(step));
        trim(stack);
    }

    // The step the next undo() would undo: the open top-level group counts,
    // since undo() closes it first.
    const Step *nextUndoStep() const
    {
        if (groupingLevel == 1 && !undoing && !redoing && !openStep->actions.empty())
            return &*openStep;
        return undoStack.empty() ? nullptr : &undoStack.back();
    }

    void openGroup();
    void closeGroup();
    void closeAutomaticGroup();
    enum Direction { Undo, Redo };
    // What becomes of the automatic group of the turn before a replay.
    enum class AutomaticGroup {
        Close,
        Keep,
    };
    // undo() and redo() first close the open top-level group, as the end of
    // the turn would; undoNestedGroup() insists that none is open.
    void replayTopStep(Direction direction, AutomaticGroup automaticGroup);
};

UndoManager::RegistrationOff::RegistrationOff(UndoManager *manager) : m_manager(manager)
{
    if (m_manager)
        m_manager->disableUndoRegistration();
}

UndoManager::RegistrationOff::~RegistrationOff()
{
    if (m_manager)
        m_manager->enableUndoRegistration();
}

UndoManager::Grouping::Grouping(UndoManager *manager) : m_manager(manager)
{
    if (m_manager)
        m_manager->beginUndoGrouping();
}

UndoManager::Grouping::~Grouping()
{
    if (m_manager)
        m_manager->endUndoGrouping();
}

UndoManager::UndoManager(QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Private>(this))
{
}

UndoManager::~UndoManager() = default;

void UndoManager::registerUndo(const void *target, Action action)
{
    if (d->disableCount > 0)
        return;
    if (!action) {
        qCWarning(platformLog, "UndoManager::registerUndo: empty action ignored");
        return;
    }
    if (d->groupingLevel == 0) {
        if (!d->groupsByEvent) {
            qCWarning(platformLog, "UndoManager::registerUndo: no undo group is open; action ignored");
            return;
        }
        // The caller has already folded its own pending changes in, so the
        // automatic group opens without a checkpoint of its own.
        d->openGroup();
        d->automaticGroupOpen = true;
    }
    if (d->automaticGroupOpen && !d->automaticCloseScheduled) {
        d->automaticCloseScheduled = true;
        EventLoopTurn::atEnd(EventLoopTurn::CloseUndoGroups, [this] { d->closeAutomaticGroup(); }, this);
    }
    if (!d->undoing && !d->redoing)
        d->redoStack.clear();
    d->openStep->actions.push_back({target, std::move(action)});
}

void UndoManager::beginUndoGrouping()
{
    // Changes made before the group belong in front of it.
    Q_EMIT checkpoint();
    d->openGroup();
}

void UndoManager::endUndoGrouping()
{
    if (d->groupingLevel == 0) {
        qCWarning(platformLog, "UndoManager::endUndoGrouping: no undo group is open");
        return;
    }
    // Changes made inside the group still belong to it.
    Q_EMIT checkpoint();
    Q_EMIT willCloseUndoGroup();
    d->closeGroup();
}

int UndoManager::groupingLevel() const
{
    return d->groupingLevel;
}

bool UndoManager::groupsByEvent() const
{
    return d->groupsByEvent;
}

void UndoManager::setGroupsByEvent(bool groupsByEvent)
{
    d->groupsByEvent = groupsByEvent;
}

void UndoManager::disableUndoRegistration()
{
    // What was changed while registration was on keeps its step.
    if (d->disableCount == 0)
        Q_EMIT checkpoint();
    ++d->disableCount;
}

void UndoManager::enableUndoRegistration()
{
    if (d->disableCount == 0) {
        qCWarning(platformLog, "UndoManager::enableUndoRegistration: registration is already enabled");
        return;
    }
    // What was changed while registration was off is folded in while it
    // still is, so it never becomes a step.
    if (d->disableCount == 1)
        Q_EMIT checkpoint();
    --d->disableCount;
}

bool UndoManager::isUndoRegistrationEnabled() const
{
    return d->disableCount == 0;
}

void UndoManager::undo()
{
    d->replayTopStep(Private::Undo, Private::AutomaticGroup::Close);
}

void UndoManager::redo()
{
    d->replayTopStep(Private::Redo, Private::AutomaticGroup::Close);
}

void UndoManager::undoNestedGroup()
{
    d->replayTopStep(Private::Undo, Private::AutomaticGroup::Keep);
}

void UndoManager::undoCancelledChange()
{
    const std::size_t redoSteps = d->redoStack.size();
    undo();
    if (d->redoStack.size() > redoSteps)
        d->redoStack.pop_back();
}

bool UndoManager::canUndo() const
{
    return d->groupingLevel <= 1 && d->nextUndoStep();
}

bool UndoManager::canRedo() const
{
    return d->groupingLevel == 0 && !d->redoStack.empty();
}

bool UndoManager::isUndoing() const
{
    return d->undoing;
}

bool UndoManager::isRedoing() const
{
    return d->redoing;
}

void UndoManager::setActionName(const QString &name)
{
    if (d->disableCount > 0)
        return;
    if (d->openStep)
        d->openStep->name = name;
    else if (!d->undoStack.empty())
        d->undoStack.back().name = name;
}

QString UndoManager::undoActionName() const
{
    const Step *step = d->nextUndoStep();
    return step ? step->name : QString();
}

QString UndoManager::redoActionName() const
{
    return d->redoStack.empty() ? QString() : d->redoStack.back().name;
}

void UndoManager::removeAllActions()
{
    d->undoStack.clear();
    d->redoStack.clear();
    // An open group stays open (its owner will close it) but loses its actions.
    if (d->openStep)
        d->openStep->actions.clear();
}

void UndoManager::removeAllActionsWithTarget(const void *target)
{
    auto dropTarget = [target](Step &step) {
        std::erase_if(step.actions, [target](const RegisteredAction &a) { return a.target == target; });
        return step.actions.empty();
    };
    std::erase_if(d->undoStack, dropTarget);
    std::erase_if(d->redoStack, dropTarget);
    if (d->openStep)
        dropTarget(*d->openStep);
}

void UndoManager::setLevelsOfUndo(int levels)
{
    if (levels < 0) {
        qCWarning(platformLog, "UndoManager::setLevelsOfUndo: negative level count %d treated as unlimited", levels);
        levels = 0;
    }
    d->levels = levels;
    d->trim(d->undoStack);
    d->trim(d->redoStack);
}

int UndoManager::levelsOfUndo() const
{
    return d->levels;
}

void UndoManager::beginUnrecordedUndoGrouping()
{
    disableUndoRegistration();
    beginUndoGrouping();
}

void UndoManager::endUnrecordedUndoGrouping()
{
    endUndoGrouping();
    enableUndoRegistration();
}

void UndoManager::endUndoGroupingWithName(const QString &name)
{
    if (!name.isEmpty())
        setActionName(name);
    endUndoGrouping();
}

void UndoManager::Private::openGroup()
{
    if (groupingLevel == 0)
        openStep.emplace();
    ++groupingLevel;
    Q_EMIT q->didOpenUndoGroup();
}

void UndoManager::Private::closeGroup()
{
    bool recorded = false;
    --groupingLevel;
    if (groupingLevel == 0) {
        Step step = std::move(*openStep);
        openStep.reset();
        automaticGroupOpen = false;
        recorded = !step.actions.empty() && !undoing && !redoing;
        if (!step.actions.empty())
            push(undoing ? redoStack : undoStack, std::move(step));
    }
    Q_EMIT q->didCloseUndoGroup();
    if (recorded)
        Q_EMIT q->didRecordChange();
}

void UndoManager::Private::closeAutomaticGroup()
{
    automaticCloseScheduled = false;
    if (!automaticGroupOpen)
        return;
    if (groupingLevel == 1)
        q->endUndoGrouping();
    else
        qCWarning(platformLog, "UndoManager::closeAutomaticGroup: %d nested undo groups left open at the end of the turn",
                  groupingLevel - 1);
}

void UndoManager::Private::replayTopStep(Direction direction, AutomaticGroup automaticGroup)
{
    const bool undoingStep = direction == Undo;
    const char *method = undoingStep ? "undo" : "redo";
    if (undoing || redoing) {
        qCWarning(platformLog, "UndoManager::%s: called while an undo or redo is running", method);
        return;
    }
    // Pending changes are folded in first; they may open the automatic group.
    Q_EMIT q->checkpoint();
    if (automaticGroup == AutomaticGroup::Close && groupingLevel == 1)
        q->endUndoGrouping();
    if (groupingLevel > 0) {
        qCWarning(platformLog, "UndoManager::%s: %d undo groups are still open", method, groupingLevel);
        return;
    }
    StepStack &source = undoingStep ? undoStack : redoStack;
    if (source.empty())
        return;

    if (undoingStep)
        Q_EMIT q->willUndoChange();
    else
        Q_EMIT q->willRedoChange();
    Step step = std::move(source.back());
    source.pop_back();

    (undoingStep ? undoing : redoing) = true;
    openGroup();
    for (auto it = step.actions.rbegin(); it != step.actions.rend(); ++it)
        it->action();
    while (groupingLevel > 1) {
        qCWarning(platformLog, "UndoManager::%s: an action left an undo group open", method);
        q->endUndoGrouping();
    }
    if (groupingLevel == 1) {
        openStep->name = step.name;
        q->endUndoGrouping();
    } else {
        qCWarning(platformLog, "UndoManager::%s: an action closed a group it had not opened", method);
    }
    (undoingStep ? undoing : redoing) = false;
    if (undoingStep)
        Q_EMIT q->didUndoChange();
    else
        Q_EMIT q->didRedoChange();
}
