#pragma once

#include "platform/store/TypedAttributeKey.h"
#include "platform/values/CalendarDate.h"

#include <QVariant>

#include <optional>

class OVManagedObject;

// A day an entity keeps as "%Y%m%d" in a string attribute, read once into a
// cached date, which bindings read as a transient attribute of the model.
// Documents from before the string form kept an archived instant in a data
// attribute; it is converted once, a time more than twelve hours into its
// day standing for the next day.
//
// The owner's change notice of the string calls stringChanged(), whatever
// changed it (a setter, undo, a dictionary), so the cache always follows.
class StoredDay
{
public:
    StoredDay(OVManagedObject &owner, const TypedAttributeKey<QString> &string,
              const TypedAttributeKey<QByteArray> &legacyData, const AttributeKey &date);
    StoredDay(const StoredDay &) = delete;
    StoredDay &operator=(const StoredDay &) = delete;

    // The beginning of the stored day; null when no string is stored or the
    // stored one does not read.
    CalendarDate date() const;
    // A string is stored that does not read as a day.
    bool isDamaged() const;
    // Keeps only the day of `date` (a null date clears the string).
    void store(const CalendarDate &date);
    // The string changed: the cache is read again when next asked for and
    // the transient date's change announced; nothing more while the
    // conversion runs.
    void stringChanged();
    // The transient date as bindings read it (none without a readable day),
    // when `key` names it.
    std::optional<QVariant> valueForKey(const QString &key) const;
    void clearCache() { m_cache.reset(); }

    // Converts an old document's instant to its day string; answers whether
    // there was no string (false as well while already converting). Data that
    // does not read as a date is logged by `caller` and left as it is.
    bool fixDateBoundaries504(const char *caller);
    bool isFixingDateBoundaries504() const { return m_inFixDateBoundaries504; }

    // A date proposed for the transient date by a binding: an instant
    // becomes its calendar date; nothing but a calendar date or no date
    // passes.
    static bool validateDate(QVariant &value);

private:
    OVManagedObject &m_owner;
    const TypedAttributeKey<QString> &m_string;
    const TypedAttributeKey<QByteArray> &m_legacyData;
    const AttributeKey &m_date;
    mutable std::optional<CalendarDate> m_cache;
    bool m_inFixDateBoundaries504 = false;
};
