#pragma once

#include <QMetaObject>
#include <QPointer>

class UndoManager;

// Notes whether the undo history records a step of the user's while it
// lives, and takes that step back on request: an import that failed
// part-way (an allocation that failed) leaves the document as it was.
class RecordedStepWatch
{
public:
    explicit RecordedStepWatch(UndoManager *undo);
    ~RecordedStepWatch();
    RecordedStepWatch(const RecordedStepWatch &) = delete;
    RecordedStepWatch &operator=(const RecordedStepWatch &) = delete;

    // Undoes the step recorded meanwhile, leaving nothing to redo; nothing
    // when none was.
    void takeBack();

private:
    QPointer<UndoManager> m_undo;
    QMetaObject::Connection m_noticed;
    bool m_recorded = false;
};
