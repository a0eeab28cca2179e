#pragma once

#include "model/Attribute.h"
#include "model/AttributeTable.h"
#include "model/OVManagedObject.h"

class Calendar;

// A name the calendar shows for one of its months or week days; the user may
// rename it. "index" is its place in the settings' list it was seeded from.
class IntervalName : public OVManagedObject
{
public:
    struct Attributes : AttributeTable
    {
        // Renaming is named by the kind of name (renameActionNameKey()).
        Attribute<IntervalName, QString> name{this, "name", &IntervalName::setName, nullptr};
        Attribute<IntervalName, int> index{this, "index"};
    };
    static const Attributes &keys();

    QString name() const { return value(keys().name); }
    // Undoable; a null name is kept as the empty string. The calendar's
    // layouts hear of the new name at once (and again on undo).
    void setName(const QString &name);
    int index() const { return value(keys().index); }
    void setIndex(int index) { setValue(keys().index, index); }
    Calendar *calendar() const;
    void setCalendar(Calendar *calendar);

protected:
    // The undo action name of a rename, by its key in the undo action table.
    virtual const char *renameActionNameKey() const = 0;
};
