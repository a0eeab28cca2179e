#include "app/KeyboardEventFilter.h"

#include "platform/keyboard/KeyboardNotifications.h"
#include "platform/keyboard/KeyModifiers.h"
#include "platform/notify/NotificationCenter.h"

#include <QKeyEvent>

namespace {

// The modifier a modifier key stands for; none for other keys.
Qt::KeyboardModifier modifierOfKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
        return Qt::ShiftModifier;
    case Qt::Key_Control:
        return Qt::ControlModifier;
    case Qt::Key_Alt:
        return Qt::AltModifier;
    case Qt::Key_Meta:
        return Qt::MetaModifier;
    default:
        return Qt::NoModifier;
    }
}

} // namespace

KeyboardEventFilter::KeyboardEventFilter(const void *sender, QObject *parent)
    : QObject(parent)
    , m_sender(sender)
{
}

bool KeyboardEventFilter::spacebarDown() const
{
    return m_flags == 0 && m_heldKeys.size() == 1 && m_heldKeys.contains(Qt::Key_Space);
}

bool KeyboardEventFilter::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        // A key event reaches the window first, then the focused view and
        // its parents; counting it once is counting it at the window.
        if (watched->isWindowType()) {
            const auto *key = static_cast<QKeyEvent *>(event);
            keyChanged(key->key(), event->type() == QEvent::KeyPress, key->isAutoRepeat(), key->modifiers());
        }
        break;
    case QEvent::ApplicationDeactivate:
        m_heldKeys.clear();
        setFlags(0);
        break;
    default:
        break;
    }
    return false;
}

void KeyboardEventFilter::keyChanged(int key, bool down, bool autoRepeat, Qt::KeyboardModifiers modifiers)
{
    // Window systems differ in whether a modifier key's own event already
    // carries its modifier; the key itself settles it.
    if (const Qt::KeyboardModifier own = modifierOfKey(key); own != Qt::NoModifier) {
        modifiers.setFlag(own, down);
        setFlags(keyModifiersFromQt(modifiers));
        return;
    }
    setFlags(keyModifiersFromQt(modifiers));
    if (down)
        m_heldKeys.insert(key);
    else if (!autoRepeat)
        m_heldKeys.remove(key);
    // A held space bar repeats its press, and each one is announced; the
    // release a repeat brings with it is not a release.
    if (key == Qt::Key_Space && (down || !autoRepeat))
        NotificationCenter::defaultCenter().post(SpacebarDownChangedNotification, m_sender,
                                                 {{SpacebarState, down}});
}

void KeyboardEventFilter::setFlags(quint32 flags)
{
    if (flags == m_flags)
        return;
    m_flags = flags;
    NotificationCenter::defaultCenter().post(FlagsChangedNotification, m_sender, {{FlagsState, flags}});
}
