#pragma once

#include <QObject>

#include <functional>

class QEvent;

// Watches the title editor for one edit: hands each event the editor gets
// to the edit (which answers whether it took it) and tells it when the
// editor goes away under it. A child of the editor, so that it never
// outlives it; disarmed when the edit ends, after which it reports nothing.
class FieldEditorWatcher final : public QObject
{
    Q_OBJECT
public:
    using EventHandler = std::function<bool(QEvent *)>;
    using GoneHandler = std::function<void()>;
    // Ends the edit the watcher belongs to, as if the editor lost the keyboard.
    using Relinquish = std::function<void()>;

    FieldEditorWatcher(QObject *editor, EventHandler onEvent, GoneHandler onGone, Relinquish relinquish);
    ~FieldEditorWatcher() override;

    // The edit that holds `editor` now, if any, gives it up.
    static void relinquishEditor(QObject *editor);
    // Stops reporting, cuts the editor's signals to the edit (connected with
    // the watcher as their context) and leaves; deleted once control is back
    // in the event loop.
    void disarm();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool isArmed() const { return bool(m_onEvent); }

    EventHandler m_onEvent;
    GoneHandler m_onGone;
    Relinquish m_relinquish;
};
