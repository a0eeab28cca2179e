#pragma once

#include <QString>

class QObject;

// An action such as "moveSelectionToFront:" reaches its target as the public
// slot (or invokable method) moveSelectionToFront(QObject *sender). Only
// such methods of the target's own classes answer, never QObject's own, so
// an action name read from a file cannot reach deleteLater() or a signal.
bool respondsToAction(const QObject *target, const QString &action);

// False, and nothing done, when the target is null or does not respond.
bool sendAction(QObject *target, const QString &action, QObject *sender);
