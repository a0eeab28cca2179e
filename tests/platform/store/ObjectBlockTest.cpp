#include "platform/store/ObjectBlock.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct Counted
{
    explicit Counted(int value)
        : value(value)
    {
    }
    ~Counted() { ++ended; }
    int value;
    static inline int ended = 0;
};

} // namespace

// Objects made together share one block: one that outlives its siblings
// still reads its own value after they are gone and keeps the block until
// it goes too; one made past the block's room comes from the heap.
TEST(ObjectBlockTest, ObjectsMadeTogetherLiveAndEndOnTheirOwn)
{
    Counted::ended = 0;
    std::vector<std::shared_ptr<Counted>> made;
    const ObjectBlockAllocator<Counted> watcher(3);
    {
        const ObjectBlockAllocator<Counted> allocator = watcher;
        for (int value = 0; value < 4; ++value)
            made.push_back(std::allocate_shared<Counted>(allocator, value));
        EXPECT_TRUE(allocator.holds(made[0].get()));
        EXPECT_TRUE(allocator.holds(made[2].get()));
        EXPECT_FALSE(allocator.holds(made[3].get()));
        EXPECT_FALSE(allocator.hasRoom());
    }
    std::shared_ptr<Counted> kept = made[1];
    made.clear();
    EXPECT_EQ(Counted::ended, 3);
    EXPECT_EQ(kept->value, 1);
    EXPECT_EQ(watcher.holders(), 2) << "the object left keeps the block";
    kept.reset();
    EXPECT_EQ(watcher.holders(), 1);
    EXPECT_EQ(Counted::ended, 4);
}
