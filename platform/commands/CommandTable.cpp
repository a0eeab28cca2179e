/*
 * Keeps commands by name, each as a pair of callbacks; add wraps its yes-or-no test into the state
 * callback that addValidated stores, so validate and perform treat both sorts alike.
 */
#include "platform/commands/CommandTable.h"

CommandTable &CommandTable::add(const QString &name, Perform perform, IsEnabled isEnabled)
{
    Validate validate;
    // An empty std::function throws when called, so a missing test gets a callback of its own.
    if (isEnabled)
        validate = [isEnabled = std::move(isEnabled)] { return CommandState{isEnabled(), {}, {}}; };
    else
        validate = [] { return CommandState{true, {}, {}}; };
    return addValidated(name, std::move(perform), std::move(validate));
}

CommandTable &CommandTable::addValidated(const QString &name, Perform perform, Validate validate)
{
    // Adding a name again replaces its earlier command.
    m_commands.insert(name, Command{std::move(perform), std::move(validate)});
    return *this;
}

CommandState CommandTable::validate(const QString &name) const
{
    const auto found = m_commands.constFind(name);
    return found == m_commands.cend() ? CommandState{} : found->validate();
}

bool CommandTable::perform(const QString &name) const
{
    const auto found = m_commands.constFind(name);
    // Validated afresh here, so a state shown earlier does not decide.
    if (found == m_commands.cend() || !found->validate().enabled)
        return false;
    found->perform();
    return true;
}
