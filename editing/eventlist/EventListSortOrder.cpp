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

std::vector<qint64> EventListSortOrder::titleRanks(const QList<Event *> &events, const Criterion &criterion)
{
    // Titles repeat over a big list, and those of a document just read share
    // one copy each: each copy is keyed and ranked once, and the events are
    // then sorted by numbers. Equal titles held apart rank alike below.
    QHash<std::pair<const QChar *, qsizetype>, qsizetype> copies;
    std::vector<qsizetype> titleOf;
    titleOf.reserve(size_t(events.size()));
    std::vector<QString> titles;
    titles.reserve(size_t(events.size()));
    for (const Event *event : events) {
        QString title = event->searchableTitle();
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
    const auto order = [&](qsizetype a, qsizetype b) {
        return keys ? keys->compare(size_t(a), size_t(b)) : sign(titles[size_t(a)].compare(titles[size_t(b)]));
    };
    std::vector<qsizetype> byTitle(size_t(titles.size()));
    std::iota(byTitle.begin(), byTitle.end(), 0);
    std::sort(byTitle.begin(), byTitle.end(), [&](qsizetype a, qsizetype b) { return order(a, b) < 0; });
    // Titles that compare equal ("Day 9", "day 09") share a rank, so that the
    // next criterion orders their events.
    std::vector<qint64> rankOfTitle(byTitle.size());
    qint64 rank = 0;
    for (size_t i = 0; i < byTitle.size(); ++i) {
        if (i > 0 && order(byTitle[i - 1], byTitle[i]) != 0)
            ++rank;
        rankOfTitle[size_t(byTitle[i])] = rank;
    }
    std::vector<qint64> ranks;
    ranks.reserve(titleOf.size());
    for (qsizetype title : titleOf)
        ranks.push_back(rankOfTitle[size_t(title)]);
    return ranks;
}

void EventListSortOrder::sort(QList<Event *> &events) const
{
    // Each criterion becomes a number for each event that orders as the
    // criterion does, so that the many comparisons of a long list compare
    // numbers, not titles.
    const size_t count = size_t(events.size());
    const size_t width = size_t(m_criteria.size());
    std::vector<qint64> ordinals(count * width);
    for (size_t c = 0; c < width; ++c) {
        const Criterion &criterion = m_criteria[qsizetype(c)];
        if (criterion.key == Criterion::Title) {
            const std::vector<qint64> ranks = titleRanks(events, criterion);
            for (size_t i = 0; i < count; ++i)
                ordinals[i * width + c] = ranks[i];
            continue;
        }
        for (size_t i = 0; i < count; ++i)
            ordinals[i * width + c] = ordinalOf(*events[qsizetype(i)], criterion.key);
    }
    const auto before = [&](size_t a, size_t b) {
        for (size_t c = 0; c < width; ++c) {
            const qint64 left = ordinals[a * width + c];
            const qint64 right = ordinals[b * width + c];
            if (left != right)
                return m_criteria[qsizetype(c)].ascending ? left < right : left > right;
        }
        return false;
    };
    std::vector<size_t> order(count);
    std::iota(order.begin(), order.end(), 0);
    // Events often come in order already (a file written from a sorted list,
    // numbered rows): one pass tells, where the sort would still take its
    // many comparisons.
    if (std::is_sorted(order.cbegin(), order.cend(), before))
        return;
    std::stable_sort(order.begin(), order.end(), before);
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
