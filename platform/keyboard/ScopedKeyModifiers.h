#pragma once

#include "platform/keyboard/KeyboardState.h"

// Holds the given classic modifier bits "down" for the lifetime of this
// object, then restores the previous source.
class ScopedKeyModifiers
{
public:
    explicit ScopedKeyModifiers(quint32 keyModifiers);
    ~ScopedKeyModifiers();
    ScopedKeyModifiers(const ScopedKeyModifiers &) = delete;
    ScopedKeyModifiers &operator=(const ScopedKeyModifiers &) = delete;

private:
    KeyboardState::Source m_previous;
};
