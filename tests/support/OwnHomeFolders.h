#pragma once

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
// after the objects that live to its end have written their settings.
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

inline void makeAndUse()
{
    const char *system = std::getenv("TMPDIR");
    std::string pattern = std::string(system && *system ? system : "/tmp") + "/orvane-test-XXXXXX";
    if (!mkdtemp(pattern.data()))
        return;
    root() = pattern;
    const std::filesystem::path home = root() / "home";
    use("HOME", home);
    use("XDG_CONFIG_HOME", home / ".config");
    use("XDG_CACHE_HOME", home / ".cache");
    use("XDG_DATA_HOME", home / ".local/share");
    use("XDG_STATE_HOME", home / ".local/state");
    use("TMPDIR", root() / "tmp");
    // Run after the destructors of what is made from here on.
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(root(), ignored);
    });
}

} // namespace OwnHomeFolders
