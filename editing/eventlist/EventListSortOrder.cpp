#include "editing/eventlist/EventListSortOrder.h"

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
    }
}

int EventListSortOrder::compareTitles(const QString &a, const QString &b)
{
    // Plain ASCII is told apart here: the character tables are asked only
    // beyond it, as most titles never go.
    const auto isDigit = [](char16_t c) { return c < 0x80 ? c >= u'0' && c <= u'9' : QChar(c).isDigit(); };
    const auto folded = [](char16_t c) {
        if (c < 0x80)
            return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
        return QChar(c).toCaseFolded().unicode();
    };
    const char16_t *left = QStringView(a).utf16();
    const char16_t *right = QStringView(b).utf16();
    // The same leading characters compare equal, but for a run of digits
    // they end inside ("Event 12" against "Event 13"): that run is compared
    // whole. Titles of a long list often differ only towards their end.
    qsizetype same = std::mismatch(left, left + std::min(a.size(), b.size()), right).first - left;
    while (same > 0 && isDigit(left[same - 1]))
        --same;
    qsizetype i = same;
    qsizetype j = same;
    while (i < a.size() && j < b.size()) {
        if (isDigit(left[i]) && isDigit(right[j])) {
            qsizetype endA = i;
            qsizetype endB = j;
            while (endA < a.size() && isDigit(left[endA]))
                ++endA;
            while (endB < b.size() && isDigit(right[endB]))
                ++endB;
            // Leading zeros count for nothing; then the longer run is the larger number.
            QStringView runA = QStringView(a).sliced(i, endA - i);
            QStringView runB = QStringView(b).sliced(j, endB - j);
            while (runA.size() > 1 && runA.front() == QLatin1Char('0'))
                runA = runA.sliced(1);
            while (runB.size() > 1 && runB.front() == QLatin1Char('0'))
                runB = runB.sliced(1);
            if (runA.size() != runB.size())
                return runA.size() < runB.size() ? -1 : 1;
            if (const int order = runA.compare(runB); order != 0)
                return sign(order);
            i = endA;
            j = endB;
            continue;
        }
        if (left[i] != right[j]) {
            const char16_t x = folded(left[i]);
            const char16_t y = folded(right[j]);
            if (x != y)
                return x < y ? -1 : 1;
        }
        ++i;
        ++j;
    }
    return sign((a.size() - i) - (b.size() - j));
}

EventListSortOrder::Keys EventListSortOrder::keysOf(const Event &event)
{
    return {event.searchableTitle(), event.startDateAndTime(), event.endDateAndTime()};
}

int EventListSortOrder::compare(const Keys &a, const Keys &b) const
{
    for (const Criterion &criterion : m_criteria) {
        int order = 0;
        switch (criterion.key) {
        case Criterion::Title:
            if (isSameText(a.title, b.title))
                break;
            order = criterion.plainComparison ? sign(a.title.compare(b.title)) : compareTitles(a.title, b.title);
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
    for (Event *row : rows) {
        const Keys rowKeys = keysOf(*row);
        while (next < incoming.size() && compare(nextKeys, rowKeys) < 0) {
            all.append(incoming[next]);
            if (++next < incoming.size())
                nextKeys = keysOf(*incoming[next]);
        }
        all.append(row);
    }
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
