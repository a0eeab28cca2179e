#include "elements/items/FieldEditorWatcher.h"

FieldEditorWatcher::FieldEditorWatcher(QObject *editor, EventHandler onEvent, GoneHandler onGone, Relinquish relinquish)
    : QObject(editor)
    , m_onEvent(std::move(onEvent))
    , m_onGone(std::move(onGone))
    , m_relinquish(std::move(relinquish))
{
    editor->installEventFilter(this);
}

FieldEditorWatcher::~FieldEditorWatcher()
{
    if (!isArmed())
        return;
    const GoneHandler gone = std::move(m_onGone);
    m_onEvent = nullptr;
    m_relinquish = nullptr;
    if (gone)
        gone();
}

void FieldEditorWatcher::relinquishEditor(QObject *editor)
{
    for (FieldEditorWatcher *watcher : editor->findChildren<FieldEditorWatcher *>(Qt::FindDirectChildrenOnly)) {
        if (watcher->isArmed() && watcher->m_relinquish) {
            // Taken first: giving up ends the edit, which disarms the watcher.
            const Relinquish relinquish = watcher->m_relinquish;
            relinquish();
        }
    }
}

void FieldEditorWatcher::disarm()
{
    if (!isArmed())
        return;
    parent()->removeEventFilter(this);
    parent()->disconnect(this);
    m_onEvent = nullptr;
    m_onGone = nullptr;
    m_relinquish = nullptr;
    // Not at once: the edit may end from inside one of this watcher's own calls.
    deleteLater();
}

bool FieldEditorWatcher::eventFilter(QObject *, QEvent *event)
{
    if (!isArmed())
        return false;
    // The handler may end the edit and disarm this watcher: it runs on a copy.
    const EventHandler handler = m_onEvent;
    return handler(event);
}
