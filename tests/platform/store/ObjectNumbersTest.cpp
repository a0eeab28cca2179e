/*
 * Adds lists of object numbers with their places, calls finish(), and then checks either the place
 * reported for a repeat or the lookup of numbers present and absent.
 */
#include "platform/store/ObjectNumbers.h"

#include <gtest/gtest.h>

#include <vector>

// Numbers as files have them: in order and dense, shuffled by a merge, with
// the gaps of years of deletions, and repeated by damage.
TEST(ObjectNumbers, FindEachObjectByItsNumberAndTellARepeatedOne)
{
    const struct
    {
        const char *name;
        std::vector<quint64> numbers;
        // -1 for a list without a repeat, else where the repeated number comes again: 5 in {5, 1,
        // 2, 5, 3} gives place 3.
        qsizetype repeatedPlace;
    } files[] = {
        {"dense, in order", {1, 2, 3, 5, 6}, -1},
        {"dense, out of order", {4, 1, 3, 2}, -1},
        {"sparse", {1, 900000000, 7, 1u << 30}, -1},
        {"repeated next to itself", {1, 2, 2, 3}, 2},
        {"repeated far apart", {5, 1, 2, 5, 3}, 3},
        {"two repeated: the lower number is told", {3, 2, 3, 2}, 3},
        {"repeated in a sparse file", {1 << 30, 1, 1 << 30}, 2},
    };
    for (const auto &[name, numbers, repeatedPlace] : files) {
        SCOPED_TRACE(name);
        ObjectNumbers objects;
        for (size_t place = 0; place < numbers.size(); ++place)
            objects.add(numbers[place], qsizetype(place));
        ASSERT_EQ(objects.finish(), repeatedPlace);
        if (repeatedPlace >= 0)
            continue;
        for (size_t place = 0; place < numbers.size(); ++place)
            EXPECT_EQ(objects.find(numbers[place]), qsizetype(place)) << numbers[place];
        // None of these is in a list that gets here; 8 lies just past the 7 of the sparse one.
        for (const quint64 missing : {quint64(0), quint64(4000000000), quint64(8)})
            EXPECT_EQ(objects.find(missing), -1) << missing;
    }
}
