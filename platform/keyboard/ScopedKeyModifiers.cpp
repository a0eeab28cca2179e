/*
 * Installs a fixed source on construction and puts the replaced one back on destruction, so nested
 * objects must end in reverse order.
 */
#include "platform/keyboard/ScopedKeyModifiers.h"

#include "platform/keyboard/KeyModifiers.h"

#include <utility>

ScopedKeyModifiers::ScopedKeyModifiers(quint32 keyModifiers)
    : m_previous(KeyboardState::setSource([modifiers = qtKeyboardModifiers(keyModifiers)] { return modifiers; }))
{
}

ScopedKeyModifiers::~ScopedKeyModifiers()
{
    KeyboardState::setSource(std::move(m_previous));
}
