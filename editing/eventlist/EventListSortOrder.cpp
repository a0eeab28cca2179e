#include "editing/eventlist/EventListSortOrder.h"

#include "model/Event.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

enum class EventSortKey {
    Title,
    StartDate,
    StartDateAndTime,
    EndDate,
    EndDateAndTime,
    Unknown,
};

EventSortKey sortKeyNamed(const QString &name)
{
    if (name == QLatin1String("title"))
        return EventSortKey::Title;
    if (name == QLatin1String("startDate"))
        return EventSortKey::StartDate;
    if (name == QLatin1String("startDateAndTime"))
        return EventSortKey::StartDateAndTime;
    if (name == QLatin1String("endDate"))
        return EventSortKey::EndDate;
    if (name == QLatin1String("endDateAndTime"))
        return EventSortKey::EndDateAndTime;
    return EventSortKey::Unknown;
}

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
}

int EventListSortOrder::compareTitles(const QString &a, const QString &b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype endA = i;
            qsizetype endB = j;
            while (endA < a.size() && a[endA].isDigit())
                ++endA;
            while (endB < b.size() && b[endB].isDigit())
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
        const QChar x = a[i].toCaseFolded();
        const QChar y = b[j].toCaseFolded();
        if (x != y)
            return x < y ? -1 : 1;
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
    for (const SortDescriptor &descriptor : m_descriptors) {
        int order = 0;
        switch (sortKeyNamed(descriptor.key)) {
        case EventSortKey::Title:
            if (isSameText(a.title, b.title))
                break;
            order = descriptor.comparator == SortComparator::Compare ? sign(a.title.compare(b.title))
                                                                    : compareTitles(a.title, b.title);
            break;
        case EventSortKey::StartDate:
            order = sign(a.start.beginningOfDay() <=> b.start.beginningOfDay());
            break;
        case EventSortKey::StartDateAndTime:
            order = sign(a.start <=> b.start);
            break;
        case EventSortKey::EndDate:
            order = sign(a.end.beginningOfDay() <=> b.end.beginningOfDay());
            break;
        case EventSortKey::EndDateAndTime:
            order = sign(a.end <=> b.end);
            break;
        case EventSortKey::Unknown:
            break;
        }
        if (order != 0)
            return descriptor.ascending ? order : -order;
    }
    return 0;
}

void EventListSortOrder::sort(QList<Event *> &events) const
{
    std::vector<Keys> keys;
    keys.reserve(events.size());
    for (const Event *event : std::as_const(events))
        keys.push_back(keysOf(*event));
    std::vector<qsizetype> order(events.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](qsizetype a, qsizetype b) { return compare(keys[a], keys[b]) < 0; });
    QList<Event *> sorted;
    sorted.reserve(events.size());
    for (qsizetype index : order)
        sorted.append(events[index]);
    events = std::move(sorted);
}

qsizetype EventListSortOrder::insertionIndex(const QList<Event *> &events, const Event &event) const
{
    const Keys key = keysOf(event);
    const auto at = std::upper_bound(events.cbegin(), events.cend(), key,
                                     [this](const Keys &k, const Event *other) { return compare(k, keysOf(*other)) < 0; });
    return at - events.cbegin();
}
