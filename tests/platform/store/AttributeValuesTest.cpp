#include "platform/store/AttributeValues.h"

#include <QString>

#include <gtest/gtest.h>

#include <memory>

namespace {

QVariant textOf(int slot)
{
    return QVariant(QStringLiteral("value of slot %1").arg(slot));
}

} // namespace

// Values come and go in any order while the block grows, is given room and
// shrinks; each slot keeps its own value throughout.
TEST(AttributeValuesTest, EachSlotKeepsItsValueWhileOthersComeAndGo)
{
    AttributeValues values;
    const QVariant noDefault;
    values.reserve(4);
    for (int slot = 0; slot < 30; ++slot) {
        values.assign(slot, textOf(slot), noDefault);
        // Room made among held values, and room asked for that is there.
        if (slot == 2 || slot == 12)
            values.reserve(slot == 2 ? 20 : 5);
    }
    EXPECT_EQ(values.size(), 30);
    for (int slot = 0; slot < 30; slot += 3)
        values.assign(slot, noDefault, noDefault);
    values.assign(1, QVariant(QStringLiteral("replaced")), noDefault);
    EXPECT_EQ(values.size(), 20);
    for (int slot = 0; slot < 30; ++slot) {
        SCOPED_TRACE(slot);
        const QVariant *held = values.find(slot);
        if (slot % 3 == 0)
            EXPECT_EQ(held, nullptr);
        else
            ASSERT_NE(held, nullptr);
        if (held) {
            EXPECT_EQ(*held, slot == 1 ? QVariant(QStringLiteral("replaced")) : textOf(slot));
        }
    }
    EXPECT_EQ(values.find(30), nullptr);
}

// Only what the store file would leave out is let go: nothing set on a slot
// with a default, or a value of another type, is a value of its own.
TEST(AttributeValuesTest, OnlyTheSlotsOwnDefaultIsLetGo)
{
    const struct
    {
        const char *what;
        QVariant value;
        QVariant defaultValue;
        bool held;
    } cases[] = {
        {"the default", QVariant(qint32(-1)), QVariant(qint32(-1)), false},
        {"nothing without a default", QVariant(), QVariant(), false},
        {"another value", QVariant(qint32(3)), QVariant(qint32(-1)), true},
        {"nothing over a default", QVariant(), QVariant(qint32(-1)), true},
        {"an equal value of another type", QVariant(qint64(-1)), QVariant(qint32(-1)), true},
        {"an empty text over no default", QVariant(QString()), QVariant(), true},
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(each.what);
        AttributeValues values;
        values.assign(4, QVariant(QStringLiteral("before")), each.defaultValue);
        values.assign(4, each.value, each.defaultValue);
        const QVariant *held = values.find(4);
        ASSERT_EQ(held != nullptr, each.held);
        if (held) {
            EXPECT_EQ(held->metaType(), each.value.metaType());
            EXPECT_EQ(*held, each.value);
        }
    }
}

// Objects holding the same values share one block; a value given to one of
// them is its own, the others keep theirs, and each block outlives only its
// last holder.
TEST(AttributeValuesTest, EqualValuesShareOneBlockUntilOneOfThemChanges)
{
    const QVariant noDefault;
    const auto look = [&noDefault](AttributeValues &values, int corner) {
        values.assign(1, QVariant::fromValue(qint16(2)), noDefault);
        values.assign(5, QVariant(float(corner) / 100), noDefault);
        values.assign(7, QVariant(QByteArray("fill colour")), noDefault);
    };
    auto first = std::make_unique<AttributeValues>();
    AttributeValues second;
    AttributeValues other;
    look(*first, 6);
    look(second, 6);
    look(other, 8);
    EXPECT_TRUE(*first == second);
    EXPECT_FALSE(*first == other);
    AttributeValues asInt;
    asInt.assign(1, QVariant(qint32(2)), noDefault);
    asInt.assign(5, QVariant(float(0.06)), noDefault);
    asInt.assign(7, QVariant(QByteArray("fill colour")), noDefault);
    EXPECT_FALSE(*first == asInt) << "a value of another type is no equal value";

    second.share(*first);
    EXPECT_EQ(second.find(7), first->find(7)) << "one block";
    AttributeValues third;
    third.share(second);
    third.assign(7, QVariant(QByteArray("frame colour")), noDefault);
    EXPECT_EQ(*third.find(7), QVariant(QByteArray("frame colour")));
    EXPECT_EQ(*first->find(7), QVariant(QByteArray("fill colour")));
    EXPECT_EQ(*second.find(7), QVariant(QByteArray("fill colour")));
    third.reserve(10);
    EXPECT_EQ(*third.find(5), QVariant(float(0.06)));

    first.reset();
    EXPECT_EQ(second.size(), 3);
    EXPECT_EQ(*second.find(1), QVariant::fromValue(qint16(2)));
    second.assign(1, noDefault, noDefault);
    EXPECT_EQ(second.find(1), nullptr);
    EXPECT_EQ(second.size(), 2);
}
