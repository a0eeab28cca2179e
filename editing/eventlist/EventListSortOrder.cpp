#include "editing/eventlist/EventListSortOrder.h"

#include "model/Event.h"

#include <QHash>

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

// Leading zeros count for nothing; then the longer run is the larger number.
int compareDigitRuns(QStringView a, QStringView b)
{
    while (a.size() > 1 && a.front() == QLatin1Char('0'))
        a = a.sliced(1);
    while (b.size() > 1 && b.front() == QLatin1Char('0'))
        b = b.sliced(1);
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return sign(a.compare(b));
}

qsizetype endOfDigits(const QString &text, qsizetype from)
{
    while (from < text.size() && text[from].isDigit())
        ++from;
    return from;
}

// Case folding leaves digits alone and makes none, so titles folded
// beforehand compare as the originals would with each character folded.
enum class Folding {
    EachCharacter,
    AlreadyFolded,
};

int compareNumerically(const QString &a, const QString &b, Folding folding)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            const qsizetype endA = endOfDigits(a, i);
            const qsizetype endB = endOfDigits(b, j);
            if (const int order = compareDigitRuns(QStringView(a).sliced(i, endA - i), QStringView(b).sliced(j, endB - j)))
                return order;
            i = endA;
            j = endB;
            continue;
        }
        const QChar x = folding == Folding::EachCharacter ? a[i].toCaseFolded() : a[i];
        const QChar y = folding == Folding::EachCharacter ? b[j].toCaseFolded() : b[j];
        if (x != y)
            return x < y ? -1 : 1;
        ++i;
        ++j;
    }
    return sign((a.size() - i) - (b.size() - j));
}

QString foldedEachCharacter(const QString &text)
{
    QString folded = text;
    for (QChar &character : folded)
        character = character.toCaseFolded();
    return folded;
}

} // namespace

// The distinct titles of one sort, each with its folded form; equal titles
// share one entry, so most comparisons of a list with repeated titles end at
// the entries' numbers.
class EventListSortOrder::Titles
{
public:
    qsizetype add(const QString &title)
    {
        if (const auto known = m_numbers.constFind(title); known != m_numbers.constEnd())
            return *known;
        m_numbers.insert(title, m_texts.size());
        m_texts.append(title);
        m_folded.append(foldedEachCharacter(title));
        return m_texts.size() - 1;
    }
    const QString &text(qsizetype number) const { return m_texts[number]; }
    const QString &folded(qsizetype number) const { return m_folded[number]; }

private:
    QHash<QString, qsizetype> m_numbers;
    QList<QString> m_texts;
    QList<QString> m_folded;
};

struct EventListSortOrder::Keys
{
    qsizetype title;
    CalendarDate start;
    CalendarDate end;
};

EventListSortOrder::EventListSortOrder(QList<SortDescriptor> descriptors)
    : m_descriptors(std::move(descriptors))
{
}

int EventListSortOrder::compareTitles(const QString &a, const QString &b)
{
    return compareNumerically(a, b, Folding::EachCharacter);
}

EventListSortOrder::Keys EventListSortOrder::keysOf(const Event &event, Titles &titles)
{
    return {titles.add(event.searchableTitle()), event.startDateAndTime(), event.endDateAndTime()};
}

int EventListSortOrder::compare(const Titles &titles, const Keys &a, const Keys &b) const
{
    for (const SortDescriptor &descriptor : m_descriptors) {
        int order = 0;
        switch (sortKeyNamed(descriptor.key)) {
        case EventSortKey::Title:
            if (a.title == b.title)
                break;
            order = descriptor.comparator == SortComparator::Compare
                ? sign(titles.text(a.title).compare(titles.text(b.title)))
                : compareNumerically(titles.folded(a.title), titles.folded(b.title), Folding::AlreadyFolded);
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
    Titles titles;
    std::vector<Keys> keys;
    keys.reserve(events.size());
    for (const Event *event : std::as_const(events))
        keys.push_back(keysOf(*event, titles));
    std::vector<qsizetype> order(events.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](qsizetype a, qsizetype b) { return compare(titles, keys[a], keys[b]) < 0; });
    QList<Event *> sorted;
    sorted.reserve(events.size());
    for (qsizetype index : order)
        sorted.append(events[index]);
    events = std::move(sorted);
}

qsizetype EventListSortOrder::insertionIndex(const QList<Event *> &events, const Event &event) const
{
    Titles titles;
    const Keys key = keysOf(event, titles);
    const auto at = std::upper_bound(events.cbegin(), events.cend(), key, [&](const Keys &k, const Event *other) {
        return compare(titles, k, keysOf(*other, titles)) < 0;
    });
    return at - events.cbegin();
}
