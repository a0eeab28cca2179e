#pragma once

#include <QString>

#include <optional>

// How a command shows in a menu right now: whether it may run, and where the
// command says so, the title it goes by and whether it is ticked.
struct CommandState
{
    bool enabled = false;
    std::optional<QString> title;
    std::optional<bool> checked;
};
