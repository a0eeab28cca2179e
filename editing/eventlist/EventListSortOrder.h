#pragma once

#include "platform/values/SortDescriptor.h"

#include <QList>

#include <span>
#include <vector>

class Event;

// The order of the event list, by the table's sort descriptors (the
// document keeps them). Keys: "title", "startDate", "startDateAndTime",
// "endDate", "endDateAndTime"; other keys are passed over. Titles compare
// without regard to case and with runs of digits as numbers ("Day 9" before
// "Day 10") unless the descriptor asks for a plain comparison. They are read
// from the plain-text twin the title setter keeps (decoding every styled
// title would cost more than the sort).
class EventListSortOrder
{
public:
    explicit EventListSortOrder(QList<SortDescriptor> descriptors = {});

    const QList<SortDescriptor> &descriptors() const { return m_descriptors; }
    // Sorts stably; what each event is compared by is read once.
    void sort(QList<Event *> &events) const;
    // `incoming` sorted and merged into the already sorted `rows`, each
    // after its equals there: thousands of events joining a long list are
    // sorted among themselves, not with the whole list again.
    QList<Event *> merged(const QList<Event *> &rows, QList<Event *> incoming) const;
    // Where `event` goes in the sorted `events`: after its equals.
    qsizetype insertionIndex(const QList<Event *> &events, const Event &event) const;

private:
    struct Keys;
    // A descriptor as the comparisons use it: its key named once, not on
    // each of the hundred thousand comparisons a long list takes.
    struct Criterion
    {
        enum Key : quint8 { Title, StartDate, StartDateAndTime, EndDate, EndDateAndTime, Unknown };
        Key key;
        bool ascending;
        bool plainComparison;
    };
    Keys keysOf(const Event &event) const;
    // For sorting: the rank of the title of each event of `run` (positions
    // in `events`) among their titles, from 0 with no rank skipped, titles
    // that compare equal ranking alike.
    static std::vector<qint64> titleRanks(const QList<Event *> &events, std::span<const size_t> run,
                                          const Criterion &criterion);
    // Sorts the positions in `run` stably by the criteria from `criterionAt` on.
    void sortRun(const QList<Event *> &events, std::span<size_t> run, qsizetype criterionAt) const;
    // For sorting: the event's date the key names, as a number that orders
    // as the dates do.
    static qint64 ordinalOf(const Event &event, Criterion::Key key);
    int compare(const Keys &a, const Keys &b) const;

    QList<SortDescriptor> m_descriptors;
    QList<Criterion> m_criteria;
    bool m_comparesNumericTitles = false;
};
