/*
 * Finds the first table in the chain that holds a command and leaves validating and running to it.
 */
#include "platform/commands/CommandRouter.h"

#include "platform/commands/CommandTable.h"

const CommandTable *CommandRouter::responderFor(const QString &name) const
{
    // A table that holds the command ends the search even if it has it disabled; null entries are
    // skipped.
    for (const CommandTable *table : m_chain())
        if (table && table->contains(name))
            return table;
    return nullptr;
}

CommandState CommandRouter::validate(const QString &name) const
{
    const CommandTable *table = responderFor(name);
    return table ? table->validate(name) : CommandState{};
}

bool CommandRouter::perform(const QString &name) const
{
    const CommandTable *table = responderFor(name);
    return table && table->perform(name);
}
