// A harness's entry point where no fuzzer is linked (the ordinary build and
// the sanitizers' build): each file named on the command line, and each
// regular file below each folder named, is handed to the harness once, in
// the order of their paths. The suite runs every harness so over its seeds:
// a harness that no longer compiles fails the build, and a seed that makes a
// reader crash, or a sanitizer report, fails its test. A path that does not
// exist is passed over (the seeds the tests write are there only once they
// ran), but nothing at all to feed fails: a corpus gone missing would
// otherwise pass unseen. With -timeout=SECONDS, as the fuzzer takes it, an
// input that keeps the processor longer ends the replay as a finding: the
// inputs of past hangs stay bounded. The harness runs in a home of its own.
#include "support/OwnHomeFolders.h"

#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);
// Defined by the harnesses that set something up once.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int *argc, char ***argv);

namespace {

namespace fs = std::filesystem;

constexpr std::string_view TimeoutOption = "-timeout=";

std::vector<fs::path> inputsOf(int argc, char **argv)
{
    std::vector<fs::path> inputs;
    for (int index = 1; index < argc; ++index) {
        if (std::string_view(argv[index]).starts_with(TimeoutOption))
            continue;
        const fs::path given = argv[index];
        std::error_code error;
        if (fs::is_regular_file(given, error)) {
            inputs.push_back(given);
            continue;
        }
        if (!fs::is_directory(given, error))
            continue;
        for (fs::recursive_directory_iterator it(given, fs::directory_options::skip_permission_denied, error), end;
             !error && it != end; it.increment(error))
            if (it->is_regular_file(error))
                inputs.push_back(it->path());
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

int timeoutOf(int argc, char **argv)
{
    for (int index = 1; index < argc; ++index)
        if (const std::string_view option = argv[index]; option.starts_with(TimeoutOption))
            return std::atoi(option.substr(TimeoutOption.size()).data());
    return 0;
}

// The processor time the input under way may take, counted down by the
// kernel; 0 stops the count.
void allowProcessorSeconds(int seconds)
{
    const itimerval allowed{{0, 0}, {seconds, 0}};
    setitimer(ITIMER_PROF, &allowed, nullptr);
}

void inputTookTooLong(int)
{
    static const char message[] = "The input above kept the processor longer than -timeout allows.\n";
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, message, sizeof message - 1);
    _exit(70);
}

double processorSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    OwnHomeFolders::makeAndUse();
    const std::vector<fs::path> inputs = inputsOf(argc, argv);
    if (inputs.empty()) {
        std::fprintf(stderr, "%s: no seeds to replay in the paths given\n", argv[0]);
        return 1;
    }
    const int timeout = timeoutOf(argc, argv);
    std::signal(SIGPROF, inputTookTooLong);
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
        allowProcessorSeconds(timeout);
        LLVMFuzzerTestOneInput(bytes.empty() ? &nothing : bytes.data(), bytes.size());
        allowProcessorSeconds(0);
        if (const double spent = processorSeconds() - before; spent > slowest) {
            slowest = spent;
            slowestName = input.string();
        }
    }
    std::printf("Replayed %zu seeds in %.2f s of processor time; the slowest, %.2f s: %s\n", inputs.size(),
                processorSeconds() - started, slowest, slowestName.c_str());
    return 0;
}
