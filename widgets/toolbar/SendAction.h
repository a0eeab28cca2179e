#pragma once

#include <QString>

class QObject;

// A target that answers actions by name itself rather than by its slots: a
// window whose commands go through its command router.
class ActionTarget
{
public:
    virtual ~ActionTarget() = default;
    virtual bool respondsToActionNamed(const QString &action) const = 0;
    // False when the action did not run.
    virtual bool performActionNamed(const QString &action, QObject *sender) = 0;
};

// An action such as "moveSelectionToFront:" reaches its target as the public
// slot (or invokable method) moveSelectionToFront(QObject *sender). Only
// such methods of the target's own classes answer, never QObject's own, so
// an action name read from a file cannot reach deleteLater() or a signal.
bool respondsToAction(const QObject *target, const QString &action);

// An ActionTarget answers for itself.
// False, and nothing done, when the target is null or does not respond.
bool sendAction(QObject *target, const QString &action, QObject *sender);
