#include "platform/store/SharedDecodedValues.h"

#include <gtest/gtest.h>

#include <malloc.h>

namespace {

size_t heapInUse()
{
    return mallinfo2().uordblks;
}

AttributeDescription attributeOf(AttributeType type)
{
    AttributeDescription attribute;
    attribute.type = type;
    return attribute;
}

QByteArray distinctTitle(int index)
{
    return "Meeting about the budget with person number " + QByteArray::number(index);
}

} // namespace

// Values of an attribute that repeat are one copy each, whatever other
// attributes hold; the same bytes of another type are their own value; and
// every text reads as itself.
TEST(SharedDecodedValuesTest, RepeatedValuesShareOneCopyAndEveryTextReadsAsItself)
{
    SharedDecodedValues values;
    const AttributeDescription frequency = attributeOf(AttributeType::String);
    const AttributeDescription corner = attributeOf(AttributeType::Float);
    const AttributeDescription colour = attributeOf(AttributeType::Data);
    const QVariant weekly = values.decode(frequency, "weekly", false);
    EXPECT_EQ(weekly, QVariant(QStringLiteral("weekly")));
    EXPECT_EQ(values.decode(corner, "1.5", false).toFloat(), 1.5f);
    EXPECT_EQ(values.decode(frequency, "1.5", false), QVariant(QStringLiteral("1.5")));
    EXPECT_EQ(values.decode(colour, "TGFsYQ==", true), QVariant(QByteArray("Lala")));

    // The times of a day's events, each met many times, among as many
    // titles each met once.
    const AttributeDescription start = attributeOf(AttributeType::String);
    const AttributeDescription title = attributeOf(AttributeType::String);
    for (int event = 0; event < 30000; ++event) {
        const QByteArray time = "200803091" + QByteArray::number(100 + event % 300);
        ASSERT_EQ(values.decode(start, time, false).toString(), QString::fromLatin1(time));
        ASSERT_EQ(values.decode(title, distinctTitle(event), false).toString(), QString::fromLatin1(distinctTitle(event)));
        values.decode(frequency, "weekly", false);
    }
    EXPECT_TRUE(values.decode(frequency, "weekly", false).toString().isSharedWith(weekly.toString()));
    EXPECT_TRUE(values.decode(start, "200803091100", false).toString().isSharedWith(
        values.decode(start, "200803091100", false).toString()));
}

// A calendar's titles are mostly its own each: reading them keeps nothing
// of them beyond the values the objects hold, however many there are, and
// each reads as itself.
TEST(SharedDecodedValuesTest, DistinctTextsReadAndLetGoAreNotKept)
{
    SharedDecodedValues values;
    const AttributeDescription title = attributeOf(AttributeType::String);
    const size_t before = heapInUse();
    for (int index = 0; index < 100000; ++index)
        ASSERT_EQ(values.decode(title, distinctTitle(index), false).toString(), QString::fromLatin1(distinctTitle(index)));
    EXPECT_LT(heapInUse() - before, size_t(1) << 20);
}
