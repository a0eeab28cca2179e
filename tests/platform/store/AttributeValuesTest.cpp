#include "platform/store/AttributeValues.h"
#include "platform/store/ObjectArena.h"

#include <QString>

#include <gtest/gtest.h>

#include <array>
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

// A reader's objects one after another: each is given its values in the
// block the spare lends, then they settle in the arena at their size, or
// share an equal block settled before; afterwards they take any change,
// grow past the size they settled at and outlive the arena.
TEST(AttributeValuesTest, ValuesSettledInAnArenaTakeChangesAndOutliveIt)
{
    const QVariant noDefault;
    AttributeValues spare;
    std::array<AttributeValues, 4> objects;
    const auto give = [&](AttributeValues &values, int count, const QString &text) {
        values.startIn(spare);
        for (int slot = 0; slot < count; ++slot)
            values.assign(slot, QVariant(text.arg(slot)), noDefault);
    };
    {
        ObjectArena arena;
        give(objects[0], 5, QStringLiteral("first %1"));
        objects[0].settleIn(arena, spare);
        give(objects[1], 5, QStringLiteral("first %1"));
        ASSERT_TRUE(objects[1] == objects[0]);
        objects[1].shareSettled(objects[0], spare);
        EXPECT_EQ(objects[1].find(4), objects[0].find(4)) << "one block";
        give(objects[2], 2, QStringLiteral("third %1"));
        objects[2].settleIn(arena, spare);
        give(objects[3], 0, QString());
        objects[3].settleIn(arena, spare);
        EXPECT_EQ(objects[3].size(), 0);
    }
    objects[1].assign(5, QVariant(QStringLiteral("second 5")), noDefault);
    objects[2].assign(2, QVariant(QStringLiteral("third 2")), noDefault);
    objects[2].assign(3, QVariant(QStringLiteral("third 3")), noDefault);
    objects[0].assign(1, noDefault, noDefault);
    objects[3].assign(9, QVariant(QStringLiteral("fourth 9")), noDefault);

    const auto expectHeld = [&](const AttributeValues &values, const QStringList &texts) {
        QStringList held;
        for (int index = 0; index < values.size(); ++index)
            held << values.valueAt(index).toString();
        held.sort();
        EXPECT_EQ(held, texts);
    };
    expectHeld(objects[0], {"first 0", "first 2", "first 3", "first 4"});
    expectHeld(objects[1], {"first 0", "first 1", "first 2", "first 3", "first 4", "second 5"});
    expectHeld(objects[2], {"third 0", "third 1", "third 2", "third 3"});
    expectHeld(objects[3], {"fourth 9"});
    EXPECT_EQ(spare.size(), 0) << "the spare lends an empty block";
}
