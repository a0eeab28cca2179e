#pragma once

#include "platform/commands/CommandState.h"

#include <QList>
#include <QString>

#include <functional>

class CommandTable;

// Sends each command to the first responder that answers it, asked in the
// order the chain gives them at that moment: the focused view, its
// document's window, the application. Menus, toolbars and keys all go
// through one router, so a command is enabled and runs the same way from
// each of them.
class CommandRouter
{
public:
    using Chain = std::function<QList<const CommandTable *>()>;

    explicit CommandRouter(Chain chain) : m_chain(std::move(chain)) {}

    // The table that answers the command now; null when none does.
    const CommandTable *responderFor(const QString &name) const;
    bool respondsTo(const QString &name) const { return responderFor(name) != nullptr; }
    // Disabled when no responder answers.
    CommandState validate(const QString &name) const;
    // Runs the command when its responder allows it now; answers whether it ran.
    bool perform(const QString &name) const;

private:
    Chain m_chain;
};
