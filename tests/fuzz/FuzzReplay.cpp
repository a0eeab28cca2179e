// A harness's entry point where no fuzzer is linked (the ordinary build and
// the sanitizers' build): each file named on the command line, and each
// regular file below each folder named, is handed to the harness once, in
// the order of their paths. The suite runs every harness so over its seeds:
// a harness that no longer compiles fails the build, and a seed that makes a
// reader crash, or a sanitizer report, fails its test.
//
// A replay cannot pass empty: every path named must be there and hold seeds
// (a seed folder deleted or renamed fails with its name), except the one
// given as -optional=PATH (a corpus outside the source tree), which is said
// to be missing when it is; and the harness must tell that its reader took
// at least one of the seeds (ReaderAnswer.h), or it no longer reaches it.
//
// Each input is bounded as a finding: -slowest_seed_ms=N is what the
// slowest seed costs of processor time, and an input that takes Factor
// times as much (more in a sanitized or unoptimised build) ends the replay;
// -rss_limit_mb=N is the most memory the process may hold (more in a
// sanitized build). The harness runs in a home of its own.
#include "support/OwnHomeFolders.h"
#include "support/SanitizerAllowance.h"

#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);
// Defined by the harnesses that set something up once.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int *argc, char ***argv);

namespace {

namespace fs = std::filesystem;

// How many times the slowest seed's processor time an input may take: the
// slowest seed was timed on one machine, and another may be slower, or
// busier (which a process's own time feels much less than the time on the
// wall). A reader gone ten times as slow is a finding.
constexpr int Factor = 5;
// An unoptimised build runs the readers several times slower.
#if defined(__OPTIMIZE__)
constexpr int BuildFactor = 1;
#else
constexpr int BuildFactor = 6;
#endif
// A sanitized build runs a reader that makes many small objects (a store
// file's) over ten times as slowly as the ordinary build, far beyond what
// the sanitizers cost elsewhere: there the bound is for a hang, and the
// ordinary build's replay tells a reader gone slow.
constexpr int SanitizedFactor = SanitizerAllowance::Active ? 20 : 1;

struct Options
{
    std::vector<fs::path> seeds;
    std::vector<fs::path> optional;
    long slowestSeedMilliseconds = 0;
    long rssLimitMegabytes = 0;
};

Options optionsOf(int argc, char **argv)
{
    Options options;
    for (int index = 1; index < argc; ++index) {
        const std::string_view argument = argv[index];
        const auto value = [&](std::string_view name) {
            return argument.starts_with(name) ? std::optional(argument.substr(name.size())) : std::nullopt;
        };
        if (const auto given = value("-slowest_seed_ms="))
            options.slowestSeedMilliseconds = std::atol(given->data());
        else if (const auto limit = value("-rss_limit_mb="))
            options.rssLimitMegabytes = std::atol(limit->data());
        else if (const auto path = value("-optional="))
            options.optional.emplace_back(*path);
        else
            options.seeds.emplace_back(argument);
    }
    return options;
}

// The regular files at `given`, itself or below it.
std::vector<fs::path> seedsAt(const fs::path &given)
{
    std::vector<fs::path> seeds;
    std::error_code error;
    if (fs::is_regular_file(given, error)) {
        seeds.push_back(given);
        return seeds;
    }
    for (fs::recursive_directory_iterator it(given, fs::directory_options::skip_permission_denied, error), end;
         !error && it != end; it.increment(error))
        if (it->is_regular_file(error))
            seeds.push_back(it->path());
    return seeds;
}

// The inputs, sorted; a path named that holds none is told, and fails.
std::vector<fs::path> inputsOf(const Options &options, bool &complete)
{
    std::vector<fs::path> inputs;
    complete = true;
    for (const fs::path &given : options.seeds) {
        const std::vector<fs::path> found = seedsAt(given);
        if (found.empty()) {
            std::error_code error;
            std::fprintf(stderr, "%s: %s\n", given.c_str(),
                         fs::exists(given, error) ? "holds no seeds" : "no such seed file or folder");
            complete = false;
        }
        inputs.insert(inputs.end(), found.begin(), found.end());
    }
    for (const fs::path &given : options.optional) {
        const std::vector<fs::path> found = seedsAt(given);
        if (found.empty())
            std::printf("%s: not there, or empty: its seeds are not replayed\n", given.c_str());
        inputs.insert(inputs.end(), found.begin(), found.end());
    }
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

// In a buffer of the input's size exactly, as the fuzzer hands one over, so
// that the sanitizers see a read past its end.
std::vector<uint8_t> contentsOf(const fs::path &path)
{
    std::error_code error;
    const std::uintmax_t size = fs::file_size(path, error);
    std::vector<uint8_t> bytes(error ? 0 : size);
    std::ifstream file(path, std::ios::binary);
    file.read(reinterpret_cast<char *>(bytes.data()), std::streamsize(bytes.size()));
    bytes.resize(size_t(file.gcount()));
    return bytes;
}

// Written from a signal handler or another thread: prepared beforehand.
std::string tooLongMessage;
std::string tooLargeMessage;

void tell(const std::string &message)
{
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, message.data(), message.size());
}

// The processor time the input under way may take, counted down by the
// kernel; 0 stops the count.
void allowProcessorMilliseconds(long milliseconds)
{
    const itimerval allowed{{0, 0}, {milliseconds / 1000, (milliseconds % 1000) * 1000}};
    setitimer(ITIMER_PROF, &allowed, nullptr);
}

void inputTookTooLong(int)
{
    tell(tooLongMessage);
    _exit(70);
}

double processorSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

long residentMegabytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE) / (1024 * 1024);
}

// Looks at the memory the process holds while the inputs are read, and ends
// the replay as a finding when it passes the limit. Filling memory fast
// takes the processor long enough to be seen between two looks.
class MemoryWatch
{
public:
    explicit MemoryWatch(long limitMegabytes)
        : m_watcher([this, limitMegabytes] {
            while (!m_done.load()) {
                const long held = residentMegabytes();
                m_most.store(std::max(m_most.load(), held));
                if (held > limitMegabytes) {
                    tell(tooLargeMessage);
                    _exit(71);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        })
    {
    }
    ~MemoryWatch()
    {
        m_done.store(true);
        m_watcher.join();
    }
    MemoryWatch(const MemoryWatch &) = delete;
    MemoryWatch &operator=(const MemoryWatch &) = delete;

    long most() const { return std::max(m_most.load(), residentMegabytes()); }

private:
    std::atomic_bool m_done{false};
    std::atomic_long m_most{0};
    std::thread m_watcher;
};

std::atomic_long taken{0};
std::atomic_long refused{0};

} // namespace

extern "C" void orvaneFuzzReaderAnswered(int took)
{
    (took ? taken : refused).fetch_add(1);
}

int main(int argc, char **argv)
{
    OwnHomeFolders::makeAndUse();
    const Options options = optionsOf(argc, argv);
    bool complete = true;
    const std::vector<fs::path> inputs = inputsOf(options, complete);
    if (!complete || inputs.empty()) {
        std::fprintf(stderr, "%s: a replay without all its seeds would pass unseen\n", argv[0]);
        return 1;
    }
    if (options.slowestSeedMilliseconds <= 0 || options.rssLimitMegabytes <= 0) {
        std::fprintf(stderr, "%s: -slowest_seed_ms and -rss_limit_mb bound every input\n", argv[0]);
        return 2;
    }
    const long inputLimit = options.slowestSeedMilliseconds * Factor * BuildFactor * SanitizedFactor;
    const long rssLimit = options.rssLimitMegabytes + long(SanitizerAllowance::Bytes >> 20) * 4;
    tooLongMessage = "The input above kept the processor longer than its limit, " + std::to_string(inputLimit) +
                     " ms: " + std::to_string(Factor * BuildFactor * SanitizedFactor) +
                     " times the slowest seed's " + std::to_string(options.slowestSeedMilliseconds) + " ms.\n";
    tooLargeMessage = "The input above made the process hold more than its limit, " + std::to_string(rssLimit) +
                      " MB.\n";
    std::signal(SIGPROF, inputTookTooLong);
    const MemoryWatch memory(rssLimit);
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    double slowest = 0;
    std::string slowestName;
    const double started = processorSeconds();
    for (const fs::path &input : inputs) {
        // Named before it runs, so that the log of a crash ends with it.
        std::printf("%s\n", input.c_str());
        std::fflush(stdout);
        const std::vector<uint8_t> bytes = contentsOf(input);
        static const uint8_t nothing = 0;
        const double before = processorSeconds();
        allowProcessorMilliseconds(inputLimit);
        LLVMFuzzerTestOneInput(bytes.empty() ? &nothing : bytes.data(), bytes.size());
        allowProcessorMilliseconds(0);
        if (const double spent = processorSeconds() - before; spent > slowest) {
            slowest = spent;
            slowestName = input.string();
        }
    }
    std::printf("Replayed %zu seeds in %.2f s of processor time; the slowest, %.0f ms (limit %ld ms): %s; "
                "at most %ld MB held (limit %ld MB)\n",
                inputs.size(), processorSeconds() - started, slowest * 1000, inputLimit, slowestName.c_str(),
                memory.most(), rssLimit);
    std::printf("The reader took %ld of them and refused %ld\n", taken.load(), refused.load());
    if (taken.load() == 0) {
        std::fprintf(stderr, "%s: the reader took none of its seeds: the harness does not reach it\n", argv[0]);
        return 1;
    }
    return 0;
}
