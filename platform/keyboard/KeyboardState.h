#pragma once

#include <QtGlobal>
#include <Qt>

#include <functional>

// Where the program learns which modifier keys are held right now. By default
// it asks the window system; tests install a fixed state (ScopedKeyModifiers)
// so code that behaves differently with Option held can be tested.
class KeyboardState
{
public:
    using Source = std::function<Qt::KeyboardModifiers()>;

    // The held modifiers as classic bits, masked with KeyModifierMask.
    static quint32 currentKeyModifiers();

    // Installs `source`; an empty one restores the window-system query.
    // Answers the source it replaces (empty for the window-system query).
    static Source setSource(Source source);
};
