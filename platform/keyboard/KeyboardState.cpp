/*
 * Keeps one source of held modifiers for the whole process, which setSource() exchanges and
 * currentKeyModifiers() asks anew on each call.
 */
#include "platform/keyboard/KeyboardState.h"

#include "platform/keyboard/KeyModifiers.h"

#include <QGuiApplication>

#include <utility>

namespace {

// Made empty on first use, so it is ready even for callers running during static initialisation.
KeyboardState::Source &installedSource()
{
    static KeyboardState::Source source;
    return source;
}

} // namespace

quint32 KeyboardState::currentKeyModifiers()
{
    const Source &source = installedSource();
    return keyModifiersFromQt(source ? source() : QGuiApplication::queryKeyboardModifiers()) & KeyModifierMask;
}

KeyboardState::Source KeyboardState::setSource(Source source)
{
    return std::exchange(installedSource(), std::move(source));
}
