#include "editing/eventlist/EventListSortOrder.h"

#include "editing/eventlist/TitleSortKey.h"
#include "model/Event.h"

#include <algorithm>
#include <numeric>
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

void EventListSortOrder::sort(QList<Event *> &events) const
{
    std::vector<Keys> keys;
    keys.reserve(events.size());
    for (const Event *event : std::as_const(events))
        keys.push_back(keysOf(*event));
    // Events often come in order already (a file written from a sorted list,
    // numbered rows): one pass tells, where the sort would still take its
    // many comparisons.
    const auto before = [&](const Keys &a, const Keys &b) { return compare(a, b) < 0; };
    if (std::is_sorted(keys.cbegin(), keys.cend(), before))
        return;
    std::vector<qsizetype> order(events.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return before(keys[a], keys[b]); });
    QList<Event *> sorted;
    sorted.reserve(events.size());
    for (qsizetype index : order)
        sorted.append(events[index]);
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
