#pragma once

#include "model/OVManagedObject.h"

class Calendar;

// A name the calendar shows for one of its months or week days; the user may
// rename it. "index" is its place in the settings' list it was seeded from.
class IntervalName : public OVManagedObject
{
public:
    QString name() const;
    // Undoable; a null name is kept as the empty string. The calendar's
    // layouts hear of the new name at once (and again on undo).
    void setName(const QString &name);
    int index() const;
    void setIndex(int index);
    Calendar *calendar() const;
    void setCalendar(Calendar *calendar);

protected:
    // The undo action name of a rename, by its key in the undo action table.
    virtual const char *renameActionNameKey() const = 0;
};
