#pragma once

#include <QObject>
#include <QSet>

// The application's first look at every key: it announces each change of
// the modifier keys ("FlagsChangedNotification", "FlagsState" holding the
// classic modifier bits) and each press and release of the space bar
// ("SpacebarDownChangedNotification", "SpacebarState"), which views use to
// change cursors and modes, and it knows whether the space bar alone is held.
// Keys are looked at once, where they enter a window, never as they pass
// from a view to its parents.
class KeyboardEventFilter : public QObject
{
    Q_OBJECT
public:
    // `sender` is the object the notifications name.
    explicit KeyboardEventFilter(const void *sender, QObject *parent = nullptr);

    // True while the space bar is the only key held down, no modifier with
    // it. Keys held when the application lost the focus are forgotten: their
    // release goes to another program.
    bool spacebarDown() const;
    quint32 modifierFlags() const { return m_flags; }

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void keyChanged(int key, bool down, bool autoRepeat, Qt::KeyboardModifiers modifiers);
    void setFlags(quint32 flags);

    const void *m_sender;
    QSet<int> m_heldKeys;
    quint32 m_flags = 0;
};
