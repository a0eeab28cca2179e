#pragma once

#include <QtGlobal>
#include <Qt>

// The classic modifier bits the program's code compares with. Command is the
// Ctrl key here, Option is Alt and Control is Meta, so shortcuts keep the
// meaning they have in the program's menus.
constexpr quint32 CommandKeyModifier = 0x100;
constexpr quint32 ShiftKeyModifier = 0x200;
constexpr quint32 OptionKeyModifier = 0x800;
constexpr quint32 ControlKeyModifier = 0x1000;
constexpr quint32 KeyModifierMask = CommandKeyModifier | ShiftKeyModifier | OptionKeyModifier | ControlKeyModifier;

quint32 keyModifiersFromQt(Qt::KeyboardModifiers modifiers);
Qt::KeyboardModifiers qtKeyboardModifiers(quint32 keyModifiers);
