#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

// Gives this process a home of its own, with its XDG folders and its
// temporary folder inside, in a fresh folder of the system's temporary
// folder. Called first thing in a test program, before anything reads the
// environment, so that what the test and every program it starts write
// (settings in Qt's test mode, a window manager's log, a browser's profile,
// a tool's picture library) never lands in the user's own home, nor in
// another test's. The folder goes with all it holds when the process ends,
// after the objects that live to its end have written their settings, and
// also when it ends otherwise: see removeWhenEnded(). Its runtime folder
// (XDG_RUNTIME_DIR) is there too, not the user's session's.
namespace OwnHomeFolders {

inline std::filesystem::path &root()
{
    static std::filesystem::path folder;
    return folder;
}

inline void use(const char *name, const std::filesystem::path &folder)
{
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    setenv(name, folder.c_str(), 1);
}

// A crash, a sanitizer's report, or the test runner's kill at a test's time
// limit (which ends the test program and every process it started at once)
// runs no exit handler. A process of its own removes the folder then: it
// waits on a pipe whose writing end only this process holds (programs it
// starts do not inherit it), so the pipe's end tells it this process is gone
// however it went. It leaves this process's group and session, so that a
// kill of the test's processes or a Ctrl+C in a terminal spares it, and
// holds none of its output open, which the test runner reads to the end.
// Called while this process has a single thread, as a fork wants.
inline void removeWhenEnded(const std::filesystem::path &folder)
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        return;
    const pid_t child = fork();
    if (child < 0) {
        close(ends[0]);
        close(ends[1]);
        return;
    }
    if (child == 0) {
        // Forked once more, and its parent gone, the watcher is no child of
        // the test program's, which the test runner kills with its children.
        if (fork() != 0)
            _exit(0);
        setsid();
        const int nothing = open("/dev/null", O_RDWR);
        for (const int standard : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
            dup2(nothing, standard);
        close_range(STDERR_FILENO + 1, unsigned(ends[0]) - 1, 0);
        close_range(unsigned(ends[0]) + 1, ~0U, 0);
        char byte;
        ssize_t got = 0;
        do
            got = read(ends[0], &byte, 1);
        while (got > 0 || (got < 0 && errno == EINTR));
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        _exit(0);
    }
    close(ends[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}

inline void makeAndUse()
{
    const char *given = std::getenv("TMPDIR");
    const std::filesystem::path system = given && *given ? given : "/tmp";
    std::error_code ignored;
    std::filesystem::create_directories(system, ignored);
    std::string pattern = (system / "orvane-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return;
    root() = pattern;
    removeWhenEnded(root());
    const std::filesystem::path home = root() / "home";
    use("HOME", home);
    use("XDG_CONFIG_HOME", home / ".config");
    use("XDG_CACHE_HOME", home / ".cache");
    use("XDG_DATA_HOME", home / ".local/share");
    use("XDG_STATE_HOME", home / ".local/state");
    use("TMPDIR", root() / "tmp");
    // Only its owner may use a runtime folder.
    use("XDG_RUNTIME_DIR", root() / "runtime");
    std::filesystem::permissions(root() / "runtime", std::filesystem::perms::owner_all, ignored);
    // Run after the destructors of what is made from here on.
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(root(), ignored);
    });
}

} // namespace OwnHomeFolders
