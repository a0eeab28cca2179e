#include "platform/store/ObjectSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// Stand-in members: the set only ever compares their addresses.
std::vector<ManagedObject *> addresses(size_t count)
{
    static std::vector<std::max_align_t> storage(100000);
    std::vector<ManagedObject *> objects;
    for (size_t i = 0; i < count; ++i)
        objects.push_back(reinterpret_cast<ManagedObject *>(&storage[i]));
    return objects;
}

std::vector<ManagedObject *> membersOf(const ObjectSet &set)
{
    std::vector<ManagedObject *> members;
    for (ManagedObject *object : set)
        members.push_back(object);
    return members;
}

} // namespace

// Random insertions, reservations and removals, through the sizes where a set
// is scanned, gets its table, grows it, leaves holes and squeezes them out:
// after each step the set holds exactly what a plain ordered list would.
TEST(ObjectSetTest, AgreesWithAnOrderedListThroughRandomChanges)
{
    const std::vector<ManagedObject *> pool = addresses(3000);
    for (const size_t universe : {size_t(6), size_t(40), size_t(3000)}) {
        SCOPED_TRACE(universe);
        std::mt19937 random{unsigned(universe)};
        ObjectSet set;
        std::vector<ManagedObject *> expected;
        for (int step = 0; step < 20000; ++step) {
            ManagedObject *object = pool[random() % universe];
            const bool member = std::find(expected.begin(), expected.end(), object) != expected.end();
            ASSERT_EQ(set.contains(object), member);
            switch (random() % 8) {
            case 0:
            case 1:
            case 2:
                EXPECT_EQ(set.remove(object), member);
                std::erase(expected, object);
                break;
            case 3:
                set.reserveMore(qsizetype(random() % 50));
                break;
            default:
                EXPECT_EQ(set.insert(object), !member);
                if (!member)
                    expected.push_back(object);
            }
            ASSERT_EQ(set.size(), qsizetype(expected.size()));
        }
        EXPECT_EQ(membersOf(set), expected);
        for (ManagedObject *object : pool) {
            EXPECT_EQ(set.contains(object), std::find(expected.begin(), expected.end(), object) != expected.end());
        }
    }
}

// A big set emptied member by member and filled again: no member is lost or
// kept, and insertion order is that of the filling.
TEST(ObjectSetTest, EmptiedAndRefilledInAnyOrder)
{
    const std::vector<ManagedObject *> objects = addresses(5000);
    ObjectSet set;
    set.reserve(qsizetype(objects.size()));
    for (ManagedObject *object : objects)
        set.insertNew(object);
    std::vector<ManagedObject *> shuffled = objects;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
    for (size_t i = 0; i < shuffled.size(); ++i) {
        ASSERT_TRUE(set.remove(shuffled[i]));
        ASSERT_FALSE(set.contains(shuffled[i]));
        if (i % 997 == 0) {
            ASSERT_TRUE(set.contains(shuffled.back()));
        }
    }
    EXPECT_TRUE(set.isEmpty());
    EXPECT_EQ(set.first(), nullptr);
    for (ManagedObject *object : shuffled)
        set.insertNew(object);
    EXPECT_EQ(membersOf(set), shuffled);
    EXPECT_EQ(set, ObjectSet(QList<ManagedObject *>(objects.begin(), objects.end())));
}
