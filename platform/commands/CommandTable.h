#pragma once

#include "platform/commands/CommandState.h"

#include <QHash>
#include <QString>

#include <functional>

// The commands one responder (a view, a document's window, the application)
// answers, by name ("zoomIn:", "saveDocument:"): what each does and when it
// may run. A responder lists each command once, in one line:
//
//     table.add(QStringLiteral("zoomIn:"), [this] { zoomIn(); }, [this] { return canZoomIn(); });
class CommandTable
{
public:
    using Perform = std::function<void()>;
    using IsEnabled = std::function<bool()>;
    using Validate = std::function<CommandState()>;

    // A command that may run when `isEnabled` answers true (always without one).
    CommandTable &add(const QString &name, Perform perform, IsEnabled isEnabled = {});
    // A command whose menu title or tick changes with the state.
    CommandTable &addValidated(const QString &name, Perform perform, Validate validate);

    bool contains(const QString &name) const { return m_commands.contains(name); }
    // Disabled when the table does not hold the command.
    CommandState validate(const QString &name) const;
    // Runs the command when it is enabled; answers whether it ran.
    bool perform(const QString &name) const;

private:
    struct Command
    {
        Perform perform;
        Validate validate;
    };
    QHash<QString, Command> m_commands;
};

// A view or window that answers commands while it, or a view inside it, has
// the keyboard focus.
class CommandResponder
{
public:
    virtual ~CommandResponder() = default;
    virtual const CommandTable &commands() const = 0;
};
