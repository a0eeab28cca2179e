#include "platform/store/SharedTextBlocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

template<class Text>
Text numbered(int number)
{
    return Text("text number ") + Text::number(number);
}

// Many texts made side by side, then changed, kept past their maker and
// their neighbours: each must read as a text of its own throughout.
template<class Text>
void checkTextsStayTheirOwn()
{
    using Unit = typename SharedTextBlocks<Text>::Unit;
    constexpr int count = 3000;
    std::vector<Text> texts;
    {
        SharedTextBlocks<Text> blocks;
        for (int i = 0; i < count; ++i) {
            const Text wanted = numbered<Text>(i);
            texts.push_back(blocks.make(wanted.size() + 5, [&wanted](Unit *out) {
                std::copy_n(reinterpret_cast<const Unit *>(wanted.constData()), wanted.size(), out);
                return wanted.size();
            }));
        }
        const Text longOne(5000, 'x');
        const Text made = blocks.make(longOne.size(), [&longOne](Unit *out) {
            std::copy_n(reinterpret_cast<const Unit *>(longOne.constData()), longOne.size(), out);
            return longOne.size();
        });
        EXPECT_EQ(made, longOne);
    }
    int wrong = 0;
    for (int i = 0; i < count; ++i)
        wrong += texts[size_t(i)] != numbered<Text>(i) || texts[size_t(i)].constData()[texts[size_t(i)].size()] != 0;
    EXPECT_EQ(wrong, 0);

    // Changes in place, growing and shrinking, leave the neighbours alone.
    texts[1].append(Text(40, 'a'));
    texts[2][0] = 'Z';
    texts[3].resize(2);
    texts[4].prepend(Text("before "));
    EXPECT_EQ(texts[0], numbered<Text>(0));
    EXPECT_EQ(texts[1], numbered<Text>(1) + Text(40, 'a'));
    EXPECT_EQ(texts[2], Text("Zext number 2"));
    EXPECT_EQ(texts[3], Text("te"));
    EXPECT_EQ(texts[4], Text("before ") + numbered<Text>(4));
    EXPECT_EQ(texts[5], numbered<Text>(5));

    // The last text left of its block may change it as its own.
    Text last = std::move(texts.back());
    texts.clear();
    last.append(Text(30000, 'b'));
    EXPECT_EQ(last, numbered<Text>(count - 1) + Text(30000, 'b'));
}

} // namespace

TEST(SharedTextBlocks, TextsAndDataMadeSideBySideStayTheirOwn)
{
    checkTextsStayTheirOwn<QString>();
    checkTextsStayTheirOwn<QByteArray>();
}
