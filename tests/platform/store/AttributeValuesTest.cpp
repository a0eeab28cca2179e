#include "platform/store/AttributeValues.h"

#include <QString>

#include <gtest/gtest.h>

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
