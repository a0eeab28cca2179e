#include "editing/eventlist/EventListSortOrder.h"

#include "editing/eventlist/TitleSortKey.h"
#include "model/Event.h"

#include <QHash>

#include <algorithm>
#include <limits>
#include <numeric>
#include <optional>
#include <vector>

namespace {

int sign(auto order)
{
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

// The very same characters: the titles of a document just read share one
// copy for each distinct title, so most comparisons of a big list, whose
// titles repeat, end here.
bool isSameText(const QString &a, const QString &b)
{
    return a.size() == b.size() && a.constData() == b.constData();
}

// A date as a number that orders as dates do, a missing one first.
qint64 dateOrdinal(const CalendarDate &date)
{
    if (date.isNull())
        return std::numeric_limits<qint64>::min();
    return qint64(date.dayNumber()) * CalendarDate::SecondsPerDay + date.secondOfDay();
}

// Orders `placed` (each event's ordinal with its place in the run, in place
// order) by ordinals that are ranks from 0 to fewer than the run's length,
// keeping place order among equal ranks: a count of each rank and one pass
// place a long list's events, where a sort would take many comparisons.
void orderByRank(std::vector<std::pair<qint64, size_t>> &placed, bool ascending)
{
    std::vector<size_t> firstOfRank(placed.size() + 1, 0);
    const auto slot = [ascending, last = placed.size() - 1](qint64 rank) {
        return ascending ? size_t(rank) : last - size_t(rank);
    };
    for (const auto &[rank, place] : placed)
        ++firstOfRank[slot(rank) + 1];
    std::partial_sum(firstOfRank.begin(), firstOfRank.end(), firstOfRank.begin());
    std::vector<std::pair<qint64, size_t>> ordered(placed.size());
    for (const auto &entry : placed)
        ordered[firstOfRank[slot(entry.first)]++] = entry;
    placed = std::move(ordered);
}

} // namespace

struct EventListSortOrder::Keys
{
    QString title;
    // Made only for an order that compares titles that way.
    TitleSortKey numericTitle;
    CalendarDate start;
    CalendarDate end;
};

EventListSortOrder::EventListSortOrder(QList<SortDescriptor> descriptors)
    : m_descriptors(std::move(descriptors))
{
    static const std::pair<QLatin1String, Criterion::Key> named[] = {
        {QLatin1String("title"), Criterion::Title},
        {QLatin1String("startDate"), Criterion::StartDate},
        {QLatin1String("startDateAndTime"), Criterion::StartDateAndTime},
        {QLatin1String("endDate"), Criterion::EndDate},
        {QLatin1String("endDateAndTime"), Criterion::EndDateAndTime},
    };
    m_criteria.reserve(m_descriptors.size());
    for (const SortDescriptor &descriptor : std::as_const(m_descriptors)) {
        const auto found = std::find_if(std::begin(named), std::end(named),
                                        [&descriptor](const auto &entry) { return descriptor.key == entry.first; });
        m_criteria.append({found == std::end(named) ? Criterion::Unknown : found->second, descriptor.ascending,
                           descriptor.comparator == SortComparator::Compare});
        m_comparesNumericTitles |= m_criteria.last().key == Criterion::Title && !m_criteria.last().plainComparison;
    }
}

EventListSortOrder::Keys EventListSortOrder::keysOf(const Event &event) const
{
    QString title = event.searchableTitle();
    TitleSortKey numericTitle = m_comparesNumericTitles ? TitleSortKey(title) : TitleSortKey();
    return {std::move(title), std::move(numericTitle), event.startDateAndTime(), event.endDateAndTime()};
}

qint64 EventListSortOrder::ordinalOf(const Event &event, Criterion::Key key)
{
    switch (key) {
    case Criterion::StartDate:
        return dateOrdinal(event.startDateAndTime().beginningOfDay());
    case Criterion::StartDateAndTime:
        return dateOrdinal(event.startDateAndTime());
    case Criterion::EndDate:
        return dateOrdinal(event.endDateAndTime().beginningOfDay());
    case Criterion::EndDateAndTime:
        return dateOrdinal(event.endDateAndTime());
    case Criterion::Title:
    case Criterion::Unknown:
        break;
    }
    return 0;
}

int EventListSortOrder::compare(const Keys &a, const Keys &b) const
{
    for (const Criterion &criterion : m_criteria) {
        int order = 0;
        switch (criterion.key) {
        case Criterion::Title:
            if (isSameText(a.title, b.title))
                break;
            order = criterion.plainComparison ? sign(a.title.compare(b.title)) : a.numericTitle.compare(b.numericTitle);
            break;
        case Criterion::StartDate:
            order = sign(a.start.beginningOfDay() <=> b.start.beginningOfDay());
            break;
        case Criterion::StartDateAndTime:
            order = sign(a.start <=> b.start);
            break;
        case Criterion::EndDate:
            order = sign(a.end.beginningOfDay() <=> b.end.beginningOfDay());
            break;
        case Criterion::EndDateAndTime:
            order = sign(a.end <=> b.end);
            break;
        case Criterion::Unknown:
            break;
        }
        if (order != 0)
            return criterion.ascending ? order : -order;
    }
    return 0;
}

std::vector<qint64> EventListSortOrder::titleRanks(const QList<Event *> &events, std::span<const size_t> run,
                                                  const Criterion &criterion)
{
    // Titles repeat over a big list, and those of a document just read share
    // one copy each: each copy is keyed and ranked once, and the events are
    // then sorted by numbers. Equal titles held apart rank alike below.
    QHash<std::pair<const QChar *, qsizetype>, qsizetype> copies;
    std::vector<qsizetype> titleOf;
    titleOf.reserve(run.size());
    std::vector<QString> titles;
    titles.reserve(run.size());
    for (const size_t index : run) {
        QString title = events[qsizetype(index)]->searchableTitle();
        const std::pair copy(title.constData(), title.size());
        auto found = copies.constFind(copy);
        if (found == copies.cend()) {
            found = copies.insert(copy, qsizetype(titles.size()));
            titles.push_back(std::move(title));
        }
        titleOf.push_back(*found);
    }
    const std::optional<TitleSortKeys> keys =
        criterion.plainComparison ? std::nullopt : std::make_optional<TitleSortKeys>(titles);
    const auto order = [&](size_t a, size_t b) {
        return keys ? keys->compare(a, b) : sign(titles[a].compare(titles[b]));
    };
    std::vector<size_t> byTitle;
    if (keys) {
        byTitle = keys->sorted();
    } else {
        byTitle.resize(titles.size());
        std::iota(byTitle.begin(), byTitle.end(), 0);
        std::sort(byTitle.begin(), byTitle.end(), [&](size_t a, size_t b) { return order(a, b) < 0; });
    }
    // Titles that compare equal ("Day 9", "day 09") share a rank, so that the
    // next criterion orders their events.
    std::vector<qint64> rankOfTitle(byTitle.size());
    qint64 rank = 0;
    for (size_t i = 0; i < byTitle.size(); ++i) {
        if (i > 0 && order(byTitle[i - 1], byTitle[i]) != 0)
            ++rank;
        rankOfTitle[byTitle[i]] = rank;
    }
    std::vector<qint64> ranks;
    ranks.reserve(titleOf.size());
    for (qsizetype title : titleOf)
        ranks.push_back(rankOfTitle[size_t(title)]);
    return ranks;
}

void EventListSortOrder::sortRun(const QList<Event *> &events, std::span<size_t> run, qsizetype criterionAt) const
{
    if (run.size() < 2 || criterionAt >= m_criteria.size())
        return;
    // The criterion becomes a number for each event of the run that orders
    // as the criterion does, so that the many comparisons of a long list
    // compare numbers, not titles.
    const Criterion &criterion = m_criteria[criterionAt];
    std::vector<qint64> ordinals;
    if (criterion.key == Criterion::Title) {
        ordinals = titleRanks(events, run, criterion);
    } else {
        ordinals.reserve(run.size());
        for (const size_t index : run)
            ordinals.push_back(ordinalOf(*events[qsizetype(index)], criterion.key));
    }
    // Each event with its place in the run, which breaks ties: the run keeps
    // its order among events the criterion ranks alike.
    std::vector<std::pair<qint64, size_t>> placed(run.size());
    for (size_t i = 0; i < run.size(); ++i)
        placed[i] = {ordinals[i], i};
    const auto before = [ascending = criterion.ascending](const auto &a, const auto &b) {
        if (a.first != b.first)
            return ascending ? a.first < b.first : a.first > b.first;
        return a.second < b.second;
    };
    // Events often come in order already (a file written from a sorted list,
    // numbered rows): one pass tells, where the sort would still take its
    // many comparisons.
    if (!std::is_sorted(placed.cbegin(), placed.cend(), before)) {
        if (criterion.key == Criterion::Title)
            orderByRank(placed, criterion.ascending);
        else
            std::sort(placed.begin(), placed.end(), before);
        const std::vector<size_t> unsorted(run.begin(), run.end());
        for (size_t i = 0; i < run.size(); ++i)
            run[i] = unsorted[placed[i].second];
    }
    // Only the events this criterion ranks alike are ordered by the next:
    // over a long list of distinct titles, few dates are ever read.
    for (size_t first = 0; first < placed.size();) {
        size_t end = first + 1;
        while (end < placed.size() && placed[end].first == placed[first].first)
            ++end;
        sortRun(events, run.subspan(first, end - first), criterionAt + 1);
        first = end;
    }
}

void EventListSortOrder::sort(QList<Event *> &events) const
{
    std::vector<size_t> order(size_t(events.size()));
    std::iota(order.begin(), order.end(), 0);
    sortRun(events, order, 0);
    if (std::is_sorted(order.cbegin(), order.cend()))
        return;
    QList<Event *> sorted;
    sorted.reserve(events.size());
    for (size_t index : order)
        sorted.append(events[qsizetype(index)]);
    events = std::move(sorted);
}

QList<Event *> EventListSortOrder::merged(const QList<Event *> &rows, QList<Event *> incoming) const
{
    if (incoming.isEmpty())
        return rows;
    sort(incoming);
    QList<Event *> all;
    all.reserve(rows.size() + incoming.size());
    qsizetype next = 0;
    Keys nextKeys = keysOf(*incoming.first());
    qsizetype row = 0;
    // Once every incoming event has its place, the rows left follow unread.
    for (; row < rows.size() && next < incoming.size(); ++row) {
        const Keys rowKeys = keysOf(*rows[row]);
        while (next < incoming.size() && compare(nextKeys, rowKeys) < 0) {
            all.append(incoming[next]);
            if (++next < incoming.size())
                nextKeys = keysOf(*incoming[next]);
        }
        all.append(rows[row]);
    }
    all.append(rows.sliced(row));
    all.append(incoming.sliced(next));
    return all;
}

qsizetype EventListSortOrder::insertionIndex(const QList<Event *> &events, const Event &event) const
{
    const Keys key = keysOf(event);
    const auto at = std::upper_bound(events.cbegin(), events.cend(), key,
                                     [this](const Keys &k, const Event *other) { return compare(k, keysOf(*other)) < 0; });
    return at - events.cbegin();
}
