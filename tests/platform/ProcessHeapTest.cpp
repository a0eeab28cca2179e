#include "platform/memory/ProcessHeap.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <thread>

namespace {

// The flags of the mapping that holds `address`, as the system lists them.
QString mappingFlagsAt(const void *address)
{
    QFile maps(QStringLiteral("/proc/self/smaps"));
    if (!maps.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // Read whole: the file tells no size, so it always seems at its end.
    const QStringList lines = QString::fromLatin1(maps.readAll()).split(QLatin1Char('\n'));
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    bool inside = false;
    for (const QString &line : lines) {
        const QString range = line.section(QLatin1Char(' '), 0, 0);
        if (range.contains(QLatin1Char('-')) && !line.endsWith(QLatin1Char(':'))) {
            bool startRead = false;
            bool endRead = false;
            const std::uintptr_t start = range.section(QLatin1Char('-'), 0, 0).toULongLong(&startRead, 16);
            const std::uintptr_t end = range.section(QLatin1Char('-'), 1, 1).toULongLong(&endRead, 16);
            if (startRead && endRead)
                inside = start <= at && at < end;
        }
        if (inside && line.startsWith(QLatin1String("VmFlags:")))
            return line;
    }
    return {};
}


using Buffer = std::unique_ptr<char, decltype(&std::free)>;

// Whether the 4 MB a buffer takes hold a whole large page asked for as one.
bool inLargePages(const Buffer &buffer)
{
    // Large pages start at 2 MB boundaries: the heap's first stretch below the
    // first one stays in small pages, and the buffer may begin there.
    constexpr std::uintptr_t largePage = 2 * 1024 * 1024;
    const std::uintptr_t firstLargePage = (reinterpret_cast<std::uintptr_t>(buffer.get()) + largePage - 1) & ~(largePage - 1);
    const QString flags = mappingFlagsAt(reinterpret_cast<const void *>(firstLargePage));
    return flags.split(QLatin1Char(' ')).contains(QLatin1String("hg"));
}

Buffer fourMegabytes()
{
    return Buffer(static_cast<char *>(std::malloc(4 * 1024 * 1024)), &std::free);
}

} // namespace

// Opening a big document touches tens of thousands of fresh small pages, a
// fault each; the memory the program works in is asked of the system in
// large pages, also where a worker thread reads a file for it.
TEST(ProcessHeap, MemoryOfEveryThreadLiesWhereLargePagesWereAskedFor)
{
#if defined(__SANITIZE_ADDRESS__) || !defined(__GLIBC__)
    GTEST_SKIP() << "the allocator is not the system library's";
#else
    growHeapInLargePages();
    const Buffer onMainThread = fourMegabytes();
    ASSERT_TRUE(onMainThread);
    EXPECT_TRUE(inLargePages(onMainThread));
    Buffer onWorker(nullptr, &std::free);
    std::thread([&onWorker] { onWorker = fourMegabytes(); }).join();
    ASSERT_TRUE(onWorker);
    EXPECT_TRUE(inLargePages(onWorker));
#endif
}
