#include "app/RunMemory.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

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

} // namespace

// A print run touches some 15,000 fresh small pages, a fault each; the
// memory it works in is asked of the system in large pages.
TEST(RunMemory, ThePrintRunsBuffersLieInMemoryAskedForInLargePages)
{
#if defined(__SANITIZE_ADDRESS__) || !defined(__GLIBC__)
    GTEST_SKIP() << "the allocator is not the system library's";
#else
    keepFreedMemoryForTheRun();
    const std::unique_ptr<char, decltype(&std::free)> buffer(static_cast<char *>(std::malloc(4 * 1024 * 1024)),
                                                            &std::free);
    ASSERT_TRUE(buffer);
    // Large pages start at 2 MB boundaries: the heap's first stretch below the
    // first one stays in small pages, and the buffer may begin there.
    constexpr std::uintptr_t largePage = 2 * 1024 * 1024;
    const std::uintptr_t firstLargePage = (reinterpret_cast<std::uintptr_t>(buffer.get()) + largePage - 1) & ~(largePage - 1);
    const QString flags = mappingFlagsAt(reinterpret_cast<const void *>(firstLargePage));
    EXPECT_TRUE(flags.split(QLatin1Char(' ')).contains(QLatin1String("hg"))) << qPrintable(flags);
#endif
}

// Each page the PDF writer takes two 16 MB buffers and gives them back, while
// the page keeps some memory of its own: the buffers come back to the same
// place, not onto fresh pages further up.
TEST(RunMemory, ThePdfWritersPageBuffersComeBackToTheirPlaceWhateverThePagesKeep)
{
#if defined(__SANITIZE_ADDRESS__) || !defined(__GLIBC__)
    GTEST_SKIP() << "the allocator is not the system library's";
#else
    using Block = std::unique_ptr<char, decltype(&std::free)>;
    // As a byte array grows to hold the writer's 10 MB reads.
    const auto pageBuffer = [] {
        Block buffer(static_cast<char *>(std::malloc(16 * 1024 * 1024 + 2)), &std::free);
        if (buffer)
            buffer.get()[0] = 0;
        return buffer;
    };
    keepFreedMemoryForTheRun();
    keepPageBuffersInPlace();
    const std::uintptr_t place = reinterpret_cast<std::uintptr_t>(pageBuffer().get());
    std::vector<Block> kept;
    for (int page = 0; page < 12; ++page) {
        for (int piece = 0; piece < 100; ++piece) {
            kept.emplace_back(static_cast<char *>(std::malloc(8 * 1024)), &std::free);
            kept.back().get()[0] = 0;
        }
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(pageBuffer().get()), place) << "page " << page;
    }
#endif
}
