#pragma once

#include "bench/support/PairedRuns.h"

#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

// Runs `program` with `arguments` and `environment`, its output dropped,
// as one run of a pair: its wall time, the processor time of all its
// threads and its peak memory; nothing when it failed.
inline std::optional<PairedRuns::Run> runProcess(const QString &program, const QStringList &arguments,
                                                 const QProcessEnvironment &environment)
{
    std::vector<std::string> strings{program.toStdString()};
    for (const QString &argument : arguments)
        strings.push_back(argument.toStdString());
    std::vector<std::string> variables;
    for (const QString &variable : environment.toStringList())
        variables.push_back(variable.toStdString());
    const auto pointers = [](std::vector<std::string> &from) {
        std::vector<char *> made;
        for (std::string &string : from)
            made.push_back(string.data());
        made.push_back(nullptr);
        return made;
    };
    std::vector<char *> argv = pointers(strings);
    std::vector<char *> envp = pointers(variables);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    QElapsedTimer timer;
    timer.start();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return std::nullopt;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    const auto seconds = [](const timeval &time) { return double(time.tv_sec) + double(time.tv_usec) / 1e6; };
    return PairedRuns::Run{double(timer.nsecsElapsed()) / 1e9, seconds(usage.ru_utime) + seconds(usage.ru_stime),
                           double(usage.ru_maxrss) / 1024};
}
