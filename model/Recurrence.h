#pragma once

#include "model/ArchivedAttribute.h"
#include "model/Attribute.h"
#include "model/AttributeTable.h"
#include "model/OVManagedObject.h"
#include "model/RecurrenceDateFormatter.h"
#include "model/RecurrenceExpansion.h"
#include "model/RecurrenceRule.h"
#include "platform/values/CalendarDate.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <memory>
#include <optional>

// The stored recurrence rule of a calendar event (entity "Recurrence") and
// its exception dates. A rule whose frequency is "nofreq" does not repeat.
//
// Only the exception dates register undo steps of their own; every other
// change is undone through the context's change tracking. The lists are
// stored archived in the "...Data" attributes and the exception dates as
// date-only strings in "exceptiondatesString"; reading goes through one cached
// RecurrenceRule value that any change of a stored value drops, so undo, a
// reload or a generic setValueForKey() can never leave a stale list behind.
class Recurrence : public OVManagedObject
{
public:
    // In the order the values are applied: the frequency comes before the
    // exception dates, since setting it may clear them. The lists are read
    // and written as the values dictionary holds them (RecurrenceValues), so
    // their rows name no setter.
    struct Attributes : AttributeTable
    {
        using enum AttributeUse;
        ArchivedAttribute<Recurrence, QList<int>> byyearday{this, "byyearday", "byyeardayData", Copied | Observable};
        ArchivedAttribute<Recurrence, QList<int>> bysetpos{this, "bysetpos", "bysetposData", Copied | Observable};
        ArchivedAttribute<Recurrence, QList<int>> bymonthday{this, "bymonthday", "bymonthdayData", Copied | Observable};
        ArchivedAttribute<Recurrence, QList<RecurrenceByday>> byday{this, "byday", "bydayData", Copied | Observable};
        ArchivedAttribute<Recurrence, QList<int>> bymonth{this, "bymonth", "bymonthData", Copied | Observable};
        ArchivedAttribute<Recurrence, QList<int>> byweeknumber{this, "byweeknumber", "byweeknumberData",
                                                               Copied | Observable};
        Attribute<Recurrence, QString> frequency{this, "frequency", Copied | Observable};
        Attribute<Recurrence, std::optional<int>> interval{this, "interval", Copied | Observable};
        Attribute<Recurrence, CalendarDate> until{this, "until", Copied | Observable};
        Attribute<Recurrence, std::optional<int>> count{this, "count", Copied | Observable};
        Attribute<Recurrence, std::optional<int>> weekstartday{this, "weekstartday", Copied | Observable};
        // Day-only strings; one undo step of their own restores the dates.
        ArchivedAttribute<Recurrence, QList<CalendarDate>, QString> exceptiondates{
            this, "exceptiondates", "exceptiondatesString", &Recurrence::setExceptiondates, nullptr, Copied | Observable};
        // The exception dates of documents before 5.0.4, read once to convert.
        Attribute<Recurrence, QByteArray> exceptiondatesData{this, "exceptiondatesData"};
    };
    static const Attributes &keys();

    // The keys of the dictionary representation.
    static const QStringList &copyKeys();
    // The keys of the values dictionary, in the order they are applied.
    static const QStringList &recurrenceObservableValueNames();

    // The rule as a value; the expansion, the text forms, the values
    // dictionary and the custom editor read it. Stored values that hold both
    // a count and an end day (series split before kept both) read as
    // whichever ends the series first from the event's start: the same days,
    // with one end, as every reader of the rule expects.
    const RecurrenceRule &rule() const;
    // Sets every value of the rule, the frequency first so that the rule's
    // exception dates survive a change of frequency.
    void setRule(const RecurrenceRule &rule);

    // "nofreq" when none is stored.
    QString frequency() const;
    // Stored lower-cased. A frequency given other than exactly as stored
    // (upper case included) is a change and clears the exception dates. No
    // frequency means no repeat.
    void setFrequency(const QString &frequency);
    std::optional<int> interval() const;
    void setInterval(std::optional<int> interval);
    std::optional<int> count() const;
    void setCount(std::optional<int> count);
    CalendarDate until() const;
    void setUntil(const CalendarDate &until);
    // No value is valid; an instant becomes its calendar date; anything else
    // that is not a calendar date is refused.
    static bool validateUntil(QVariant &value);
    std::optional<int> weekstartday() const;
    void setWeekstartday(std::optional<int> weekstartday);
    ManagedObject *event() const;
    void setEvent(ManagedObject *event);

    // Number lists are kept sorted ascending; BYDAY items keep their order.
    // An empty list stores no data.
    QList<RecurrenceByday> byday() const { return rule().byday(); }
    void setByday(const QList<RecurrenceByday> &byday);
    QList<int> bymonth() const { return rule().bymonth(); }
    void setBymonth(const QList<int> &bymonth);
    QList<int> bymonthday() const { return rule().bymonthday(); }
    void setBymonthday(const QList<int> &bymonthday);
    QList<int> byyearday() const { return rule().byyearday(); }
    void setByyearday(const QList<int> &byyearday);
    QList<int> byweeknumber() const { return rule().byweeknumber(); }
    void setByweeknumber(const QList<int> &byweeknumber);
    QList<int> bysetpos() const { return rule().bysetpos(); }
    void setBysetpos(const QList<int> &bysetpos);

    QByteArray bydayData() const;
    void setBydayData(const QByteArray &data);
    QByteArray bymonthData() const;
    void setBymonthData(const QByteArray &data);
    QByteArray bymonthdayData() const;
    void setBymonthdayData(const QByteArray &data);
    QByteArray byyeardayData() const;
    void setByyeardayData(const QByteArray &data);
    QByteArray byweeknumberData() const;
    void setByweeknumberData(const QByteArray &data);
    QByteArray bysetposData() const;
    void setBysetposData(const QByteArray &data);

    // Exception dates: days at 00:00, sorted, without repeats. Pieces of the
    // stored string that do not parse are skipped.
    QString exceptiondatesString() const;
    void setExceptiondatesString(const QString &string);
    QList<CalendarDate> exceptiondates() const { return rule().exceptiondates(); }
    // One undo step of its own that restores the previous dates.
    void setExceptiondates(const QList<CalendarDate> &dates);
    bool isExceptionDate(const CalendarDate &date) const;
    void addExceptionDate(const CalendarDate &date);
    void removeExceptionDate(const CalendarDate &date);
    // While held, addExceptionDate() gathers its days, which every read sees
    // at once, and the last holder to let go stores them together as one
    // undo step: detaching each day of a long series would otherwise rewrite
    // the whole stored list for every day. Observers of the dates hear of
    // them at the end.
    class [[nodiscard]] ExceptionDateBatch
    {
    public:
        explicit ExceptionDateBatch(Recurrence &rule);
        ~ExceptionDateBatch();
        ExceptionDateBatch(const ExceptionDateBatch &) = delete;
        ExceptionDateBatch &operator=(const ExceptionDateBatch &) = delete;

    private:
        Recurrence &m_rule;
    };
    // The lookup set of the exception days.
    const QSet<CalendarDate> &runtimeExceptionDates() const;

    bool recurs() const { return frequency() != NoFreq; }
    // What the inspectors show in their simple form.
    bool isSimpleRecurrence() const { return rule().isSimpleRecurrence(); }

    // The whole rule at once, keyed by recurrenceObservableValueNames();
    // a missing value is held as no value (an invalid QVariant). Applying a
    // dictionary clears what it lacks; values of the wrong type are skipped.
    QVariantMap valueDict() const;
    void setValueDict(const QVariantMap &values);

    // {"internal": the values of copyKeys()}, for copy and paste.
    QVariantMap dictionaryRepresentation() const;
    // Pasted data comes from outside: only the copy keys are read, each value
    // checked for its type; other keys and wrongly typed values are ignored.
    // The frequency goes first, so it cannot clear the pasted exception dates.
    void setFromDictionaryRepresentation(const QVariantMap &representation);

    // A new rule with the same values in the same context.
    Recurrence *copy() const;

    static QList<CalendarDate> mutableSortedDateArrayFromSet(const QSet<CalendarDate> &dates);

    // Expansion into the days of further occurrences; records the two runtime
    // fields below.
    std::optional<QList<CalendarDate>> recurrenceDates(const CalendarDate &eventStart, const CalendarDate &calendarStart,
                                                       const CalendarDate &calendarEnd);
    // The same of an expansion of the rule worked out before.
    std::optional<QList<CalendarDate>> takeRecurrenceDates(const RecurrenceExpansion::Result &result);
    // Until the rule is first expanded, yes.
    bool hasDatesBeyondDatesGenerated() const;
    bool hasDatesBeforeDatesGenerated(const CalendarDate &eventStart, const CalendarDate &calendarStart) const;
    bool prunedEarlierEventDates() const { return m_prunedEarlierEventDates; }
    void setPrunedEarlierEventDates(bool pruned) { m_prunedEarlierEventDates = pruned; }

    // The iCalendar lines; reading them changes the rule through its setters.
    QString iCalRepresentationWithFormatter(const RecurrenceDateFormatter &formatter) const;
    bool setFromICalRepresentation(const QString &text, const RecurrenceDateFormatter &formatter);
    QString iCalRepOfExceptionDatesWithFormatter(const RecurrenceDateFormatter &formatter) const;
    bool setFromICalRepOfExceptionDates(const QString &text, const RecurrenceDateFormatter &formatter);

    // Documents before 5.0.4 kept the exception dates as archived instants;
    // answers whether it wrote the string form. A second run does nothing.
    bool fixDateBoundaries504();

    // The decoded lists answer under their own keys.
    QVariant valueForKey(const QString &key) const override;
    void awakeFromInsert() override;
    void awakeFromFetch() override;
    void willChangeValueForKey(const QString &key) override;
    void didChangeValueForKey(const QString &key) override;
    using OVManagedObject::didChangeValueForKey;
    using OVManagedObject::willChangeValueForKey;

private:
    using IntListAttribute = ArchivedAttribute<Recurrence, QList<int>>;

    // Sets one value of the values dictionary or the dictionary
    // representation; false for an unknown key or a value of the wrong type.
    bool setValueOfKey(const QString &key, const QVariant &value);
    void setListData(const QVariant &listValue, const TypedAttributeKey<QByteArray> &dataKey);
    // Stores a number list, sorted.
    void setIntList(QList<int> list, const IntListAttribute &attribute);
    // The list a key names, as a value or by its stored archive; null for another key.
    static const AttributeRow *archivedListRow(const QString &key);

    // Stores the gathered exception dates with the stored ones.
    void storeGatheredExceptionDates();
    // The stored exception dates and the gathered ones, as given.
    QList<CalendarDate> heldExceptionDates() const;

    // The rule as read, and the event's first day its end was read from
    // where the stored values hold both a count and an end day: which of them
    // ends the series first depends on that day.
    struct ReadRule
    {
        RecurrenceRule rule;
        std::optional<CalendarDate> endsReadFrom;
    };
    // The stored values and the gathered exception dates, as they are.
    RecurrenceRule storedRule() const;
    // The event's first day, null without an event.
    CalendarDate eventStartDay() const;
    // Whether the stored values hold both a count and an end day.
    bool storesBothEnds() const;
    // The count's or the end day's value ("count" or "until") as rule() reads it.
    QVariant endValue(const QString &key) const;

    // Both hold the stored values and the gathered exception dates. The rule
    // is made when first asked for: most events never repeat, and a rule
    // would more than double the size of each of their recurrences.
    mutable std::unique_ptr<ReadRule> m_rule;
    mutable std::optional<QSet<CalendarDate>> m_runtimeExceptionDates;
    int m_exceptionDateBatches = 0;
    // Added while a batch is held, not stored yet.
    QList<CalendarDate> m_gatheredExceptionDates;
    bool m_prunedEarlierEventDates = false;
    CalendarDate m_runtimeEventsGeneratedToDate;
    bool m_runtimeExhausted = false;
    bool m_inFixDateBoundaries504 = false;
};
