/*
 * Listens to the undo manager to learn whether there is a step to take back.
 */
#include "exchange/import/RecordedStepWatch.h"

#include "platform/undo/UndoManager.h"

RecordedStepWatch::RecordedStepWatch(UndoManager *undo)
    : m_undo(undo)
{
    if (undo)
        m_noticed = QObject::connect(undo, &UndoManager::didRecordChange, [this] { m_recorded = true; });
}

RecordedStepWatch::~RecordedStepWatch()
{
    // The lambda holds `this`, so it must not outlive the watch.
    QObject::disconnect(m_noticed);
}

void RecordedStepWatch::takeBack()
{
    // The flag is cleared as it is read, so a second call undoes nothing more.
    if (m_undo && std::exchange(m_recorded, false))
        m_undo->undoCancelledChange();
}
