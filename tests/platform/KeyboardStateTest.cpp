#include "platform/keyboard/KeyModifiers.h"
#include "platform/keyboard/KeyboardState.h"
#include "platform/keyboard/ScopedKeyModifiers.h"

#include <gtest/gtest.h>

TEST(KeyModifiers, MapCommandToCtrlOptionToAltControlToMeta)
{
    struct Case
    {
        Qt::KeyboardModifiers qt;
        quint32 classic;
    };
    const Case cases[] = {
        {Qt::NoModifier, 0},
        {Qt::ControlModifier, 0x100},
        {Qt::ShiftModifier, 0x200},
        {Qt::AltModifier, 0x800},
        {Qt::MetaModifier, 0x1000},
        {Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier, 0x1B00},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(keyModifiersFromQt(c.qt), c.classic) << c.classic;
        EXPECT_EQ(qtKeyboardModifiers(c.classic), c.qt) << c.classic;
    }
    EXPECT_EQ(keyModifiersFromQt(Qt::KeypadModifier | Qt::GroupSwitchModifier), 0u);
}

TEST(KeyboardState, FixedStatesNestAndAreMasked)
{
    const quint32 unheld = KeyboardState::currentKeyModifiers();
    {
        const ScopedKeyModifiers option(OptionKeyModifier | 0x1 | 0x4000);
        EXPECT_EQ(KeyboardState::currentKeyModifiers(), OptionKeyModifier);
        {
            const ScopedKeyModifiers commandShift(CommandKeyModifier | ShiftKeyModifier);
            EXPECT_EQ(KeyboardState::currentKeyModifiers(), CommandKeyModifier | ShiftKeyModifier);
        }
        EXPECT_EQ(KeyboardState::currentKeyModifiers(), OptionKeyModifier);
    }
    EXPECT_EQ(KeyboardState::currentKeyModifiers(), unheld);

    KeyboardState::setSource([] { return Qt::KeyboardModifiers(Qt::AltModifier | Qt::KeypadModifier); });
    EXPECT_EQ(KeyboardState::currentKeyModifiers(), OptionKeyModifier);
    KeyboardState::setSource({});
    EXPECT_EQ(KeyboardState::currentKeyModifiers(), unheld);
}
