/*
 * Translates modifier bits both ways through one table of pairs, so the two directions cannot
 * drift apart. Whatever has no pair there, such as Qt's keypad modifier, is dropped.
 */
#include "platform/keyboard/KeyModifiers.h"

#include <array>
#include <utility>

namespace {

constexpr std::array<std::pair<quint32, Qt::KeyboardModifier>, 4> Pairs{{
    {CommandKeyModifier, Qt::ControlModifier},
    {ShiftKeyModifier, Qt::ShiftModifier},
    {OptionKeyModifier, Qt::AltModifier},
    {ControlKeyModifier, Qt::MetaModifier},
}};

} // namespace

quint32 keyModifiersFromQt(Qt::KeyboardModifiers modifiers)
{
    quint32 keyModifiers = 0;
    for (const auto &[classic, qt] : Pairs) {
        if (modifiers.testFlag(qt))
            keyModifiers |= classic;
    }
    return keyModifiers;
}

// For example, 0x900 holds 0x100 and 0x800 and gives ControlModifier with AltModifier.
Qt::KeyboardModifiers qtKeyboardModifiers(quint32 keyModifiers)
{
    Qt::KeyboardModifiers modifiers;
    for (const auto &[classic, qt] : Pairs) {
        if (keyModifiers & classic)
            modifiers |= qt;
    }
    return modifiers;
}
