#pragma once

#include "model/Attribute.h"
#include "model/AttributeTable.h"
#include "model/OVManagedObject.h"

#include <QVariantMap>

#include <optional>

class Grid;

// Where a week day's column name comes from.
enum class WeekDayNameSource {
    // The user's setting "weekDayNames".
    UserSetting,
    // The names of the grid's calendar.
    Calendar,
};

// One week-day column of a grid (entity "GridWeekDay"): whether it is shown,
// whether the week starts with it, and the name drawn above it. Its setters
// are each one named undo step of its own, unless the week day belongs to no
// grid, it or its grid reads a dictionary, or its registration is
// suppressed; each tells the grid afterwards, which keeps its columns in
// order.
class GridWeekDay : public OVManagedObject
{
public:
    struct Attributes : AttributeTable
    {
        using enum AttributeUse;
        // 0 = Sunday ... 6 = Saturday; set once.
        Attribute<GridWeekDay, int> dayOfWeek{this, "dayOfWeek", &GridWeekDay::setDayOfWeek, nullptr, Copied};
        Attribute<GridWeekDay, bool> shown{this, "shown", &GridWeekDay::setShown, "GridWDChangeShownActionName", Copied};
        Attribute<GridWeekDay, bool> starts{this, "starts", &GridWeekDay::setStarts, "GridWDChangeStartWeekdayActionName",
                                            Copied};
        // Not copied: a copy takes the names of the calendar it lands in.
        Attribute<GridWeekDay, QString> name{this, "name", &GridWeekDay::setName, "GridWDChangeNameActionName"};
    };
    static const Attributes &keys();

    int dayOfWeek() const { return value(keys().dayOfWeek); }
    void setDayOfWeek(int day) { setValue(keys().dayOfWeek, day); }
    bool shown() const { return value(keys().shown); }
    void setShown(bool shown);
    bool starts() const { return value(keys().starts); }
    // Only a new first day is told to the grid, which clears the others.
    void setStarts(bool starts);
    // The stored name; a week day never named answers what the calendar
    // calls the day (storing nothing).
    QString name() const;
    void setName(const QString &name);
    Grid *grid() const;

    // Takes the name from `source`, cut to its first letter on a mini
    // calendar; a change is one named step, unless suppressed.
    void syncName(WeekDayNameSource source);
    void calendarIntervalNamesChanged() { syncName(WeekDayNameSource::Calendar); }

    // {"internal": the copy keys' values}.
    QVariantMap dictionaryRepresentation() const;
    // The copy keys' values of "internal" that have the right type; never the name.
    void setFromDictionaryRepresentation(const QVariantMap &dictionary);

    bool registersOwnUndo() const override;
    using ManagedObject::didChangeValueForKey;
    void didChangeValueForKey(const QString &key) override;

private:
    // What `source` calls the day, cut as syncName cuts it; nothing when the
    // source has no name for it.
    std::optional<QString> nameFrom(WeekDayNameSource source) const;

    bool m_inSetFromDictRep = false;
};
