#include "model/CalendarDayEventCache.h"

#include "model/Calendar.h"
#include "model/CalendarDocumentServices.h"
#include "model/Event.h"
#include "model/EventCast.h"
#include "model/ModelConstants.h"
#include "model/ModelLimits.h"
#include "model/ModelLog.h"
#include "platform/notify/Notification.h"
#include "platform/store/ManagedObjectContext.h"

#include <QMap>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>
#include <vector>

namespace {

const QString EventEntity = QStringLiteral("Event");

// An event with what the day lists sort and place it by, read once per pass.
// The title is the event's own stored string, which nothing changes while a
// pass runs.
struct PlacedEvent
{
    Event *event;
    QStringView title;
    // The title's first four characters folded as one number, the first
    // most significant, missing ones 0; UnknownStart unless they are plain
    // ASCII.
    quint64 foldedStart;
    CalendarDate start;
    int firstDay;
    int lastDay;
};

char16_t asciiFolded(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
}

constexpr quint64 UnknownStart = ~quint64(0);

// Titles whose first four characters are all plain ASCII and differ once
// folded order as these numbers do: ASCII folds here as a comparison
// ignoring case folds it.
quint64 foldedStart(QStringView title)
{
    quint64 start = 0;
    for (qsizetype i = 0; i < 4; ++i) {
        const char16_t c = i < title.size() ? title.utf16()[i] : u'\0';
        if (c >= 0x80)
            return UnknownStart;
        start = start << 16 | asciiFolded(c);
    }
    return start;
}

// Titles are compared as they are, without a folded copy of each: a day's
// few events need only a few comparisons, fewer than one copy per event.
// Titles often share a long start ("Meeting with ..."), which is passed over
// exactly before folding case from the first difference on; a pair of
// surrogates is never split, as folding takes whole characters.
bool titleOrder(const PlacedEvent &a, const PlacedEvent &b)
{
    // Most titles of a day differ within their first characters, folded.
    if (a.foldedStart != b.foldedStart && a.foldedStart != UnknownStart && b.foldedStart != UnknownStart)
        return a.foldedStart < b.foldedStart;
    const char16_t *left = a.title.utf16();
    const char16_t *right = b.title.utf16();
    const qsizetype common = std::min(a.title.size(), b.title.size());
    qsizetype same = 0;
    for (quint64 l, r; same + 4 <= common; same += 4) {
        std::memcpy(&l, left + same, sizeof l);
        std::memcpy(&r, right + same, sizeof r);
        if (l != r)
            break;
    }
    while (same < common && left[same] == right[same])
        ++same;
    // Letters of plain ASCII fold to ASCII, and nothing else folds onto them
    // from ASCII: such characters are compared folded here, and two that
    // still differ decide at once.
    for (; same < common && left[same] < 0x80 && right[same] < 0x80; ++same)
        if (asciiFolded(left[same]) != asciiFolded(right[same]))
            return asciiFolded(left[same]) < asciiFolded(right[same]);
    if (same == common)
        return a.title.size() < b.title.size();
    if (same > 0 && QChar::isHighSurrogate(left[same - 1]))
        --same;
    return a.title.sliced(same).compare(b.title.sliced(same), Qt::CaseInsensitive) < 0;
}

QStringView storedString(const QVariant &stored)
{
    return stored.metaType() == QMetaType::fromType<QString>() ? QStringView(*static_cast<const QString *>(stored.constData()))
                                                                : QStringView();
}

bool startThenTitleOrder(const PlacedEvent &a, const PlacedEvent &b)
{
    if (a.start != b.start)
        return a.start < b.start;
    return titleOrder(a, b);
}

// The days (yyyymmdd, first to last) whose lists show an event, and whether in
// the all-day lists: an all-day event on every day it covers, a timed one on
// the day it starts, however long it runs.
struct ListedDays
{
    int first;
    int last;
    bool allDay;
};

// The event's listed days when some fall from `fromInt` to `toInt`. None for
// an event without days, and for a series master whose own day was made an
// exception: its occurrences show it. The cheap questions come first, as a
// pass asks them of every event.
std::optional<ListedDays> listedDaysWithin(const Event &event, const Event::Attributes &keys, int fromInt, int toInt)
{
    const std::optional<int> start = event.value(keys.allDayStartDateInt);
    if (!start || *start > toInt)
        return std::nullopt;
    const bool allDay = event.allDay();
    const std::optional<int> end = allDay ? event.value(keys.allDayEndDateInt) : start;
    if (!end || *end < fromInt || *end < *start)
        return std::nullopt;
    if (event.type() == Event::CalendarEventType && !event.shouldDisplay())
        return std::nullopt;
    return ListedDays{*start, *end, allDay};
}

// The day numbers of the days of a pass, looked up by their yyyymmdd (a
// slot for every year, month and day of the month, -1 where no such day
// is): a pass turns two stored dates of every event into day numbers, and
// building a date for each took as long as reading the events. Dates
// outside the pass's days are built as dates, which checks them.
class PassDayNumbers
{
public:
    PassDayNumbers(int firstDay, int lastDay)
        : m_firstYear(CalendarDate::fromDayNumber(firstDay).yearOfCommonEra())
    {
        const int lastYear = CalendarDate::fromDayNumber(lastDay).yearOfCommonEra();
        m_slots.assign(size_t(lastYear - m_firstYear + 1) * SlotsPerYear, -1);
        for (int day = firstDay; day <= lastDay; ++day)
            m_slots[size_t(slot(CalendarDate::fromDayNumber(day).dateOnlyInt()))] = day;
    }

    // The day number of a valid yyyymmdd; none for one that is no day.
    std::optional<int> dayNumber(int yyyymmdd) const
    {
        if (const qsizetype at = slot(yyyymmdd); at >= 0 && m_slots[size_t(at)] >= 0)
            return m_slots[size_t(at)];
        const CalendarDate date = CalendarDate::dateWithDateOnlyInt(yyyymmdd);
        if (date.isNull())
            return std::nullopt;
        return date.dayNumber();
    }

private:
    static constexpr int SlotsPerYear = 12 * 32;

    // -1 outside the pass's years and for a month or day out of range.
    qsizetype slot(int yyyymmdd) const
    {
        const int year = yyyymmdd / 10000 - m_firstYear;
        const int month = yyyymmdd / 100 % 100;
        const int day = yyyymmdd % 100;
        if (yyyymmdd < 0 || year < 0 || month < 1 || month > 12 || day < 1 || day > 31)
            return -1;
        const qsizetype at = qsizetype(year) * SlotsPerYear + (month - 1) * 32 + day;
        return at < qsizetype(m_slots.size()) ? at : -1;
    }

    int m_firstYear;
    std::vector<int> m_slots;
};

using PlacedOrder = bool (*)(const PlacedEvent &, const PlacedEvent &);

// A day's handful of events is sorted in place: std::stable_sort would take
// a buffer from the heap for every day.
template<class Iterator, class Less>
void sortStably(Iterator first, Iterator last, Less less)
{
    constexpr std::ptrdiff_t sortedInPlace = 16;
    if (last - first > sortedInPlace) {
        std::stable_sort(first, last, less);
        return;
    }
    for (Iterator next = first + 1; next < last; ++next) {
        auto moved = std::move(*next);
        Iterator hole = next;
        for (; hole != first && less(moved, *(hole - 1)); --hole)
            *hole = std::move(*(hole - 1));
        *hole = std::move(moved);
    }
}

// Puts each event into the `list` of every day from `firstDay` to `lastDay`
// it covers (filled[0] is firstDay's), each day's in `order`, ties in fetch
// order. Either each day's events are sorted apart or all of them once before
// they are shared out, whichever takes fewer comparisons: a day holds a
// handful of events in most calendars, while events that span months would
// be sorted again on every day they cover.
void distribute(const std::vector<PlacedEvent> &events, int firstDay, int lastDay, std::vector<DayEvents> &filled,
                QList<Event *> DayEvents::*list, PlacedOrder order)
{
    const size_t dayCount = size_t(lastDay - firstDay + 1);
    const auto daysOf = [&](const PlacedEvent &placed, auto &&visit) {
        for (int day = std::max(placed.firstDay, firstDay); day <= std::min(placed.lastDay, lastDay); ++day)
            visit(size_t(day - firstDay));
    };
    // Day d's events are byDay[dayStart[d]] up to byDay[dayStart[d + 1]].
    std::vector<size_t> dayStart(dayCount + 1, 0);
    for (const PlacedEvent &placed : events)
        daysOf(placed, [&](size_t day) { ++dayStart[day + 1]; });
    double sortedApart = 0;
    for (size_t day = 0; day < dayCount; ++day) {
        const double count = double(dayStart[day + 1]);
        sortedApart += count * std::log2(count + 1);
    }
    const double sortedOnce = double(events.size()) * std::log2(double(events.size()) + 1);
    const bool sortOnce = sortedOnce < sortedApart;
    std::partial_sum(dayStart.begin(), dayStart.end(), dayStart.begin());

    std::vector<const PlacedEvent *> ordered(events.size());
    std::transform(events.begin(), events.end(), ordered.begin(), [](const PlacedEvent &placed) { return &placed; });
    const auto byOrder = [order](const PlacedEvent *a, const PlacedEvent *b) { return order(*a, *b); };
    if (sortOnce)
        std::stable_sort(ordered.begin(), ordered.end(), byOrder);
    std::vector<const PlacedEvent *> byDay(dayStart.back());
    std::vector<size_t> next(dayStart.begin(), dayStart.end() - 1);
    for (const PlacedEvent *placed : ordered)
        daysOf(*placed, [&](size_t day) { byDay[next[day]++] = placed; });
    for (size_t day = 0; day < dayCount; ++day) {
        const auto first = byDay.begin() + qsizetype(dayStart[day]);
        const auto last = byDay.begin() + qsizetype(dayStart[day + 1]);
        if (first == last)
            continue;
        if (!sortOnce)
            sortStably(first, last, byOrder);
        // Sized once and written in place: appending one by one cost as
        // much as reading the events.
        QList<Event *> &into = filled[day].*list;
        into.resize(last - first);
        std::transform(first, last, into.begin(), [](const PlacedEvent *placed) { return placed->event; });
    }
}

} // namespace

CalendarDayEventCache::CalendarDayEventCache(Calendar &calendar, qsizetype maximumHeldEvents)
    : m_calendar(calendar)
    , m_maximumHeldEvents(maximumHeldEvents)
{
}

QString CalendarDayEventCache::dayKey(const CalendarDate &date)
{
    return QStringLiteral("%1-%2-%3")
        .arg(date.yearOfCommonEra(), 4, 10, QLatin1Char('0'))
        .arg(date.monthOfYear(), 2, 10, QLatin1Char('0'))
        .arg(date.dayOfMonth(), 2, 10, QLatin1Char('0'));
}

CalendarDate CalendarDayEventCache::dateForDayKey(const QString &key)
{
    if (key.size() != 10 || key.at(4) != u'-' || key.at(7) != u'-')
        return {};
    bool yearOk = false;
    bool monthOk = false;
    bool dayOk = false;
    const CalendarDate date(key.left(4).toInt(&yearOk), key.mid(5, 2).toInt(&monthOk), key.mid(8, 2).toInt(&dayOk));
    // The round trip refuses signs and blanks that toInt() lets through.
    if (!yearOk || !monthOk || !dayOk || date.isNull() || dayKey(date) != key)
        return {};
    return date;
}

// Questions ---------------------------------------------------------------------

DayEvents CalendarDayEventCache::eventsForDate(const CalendarDate &date)
{
    if (!m_loadedEventDateMap)
        loadEventDateMap();
    if (date.isNull())
        return {};
    ++m_questions;
    const auto held = m_days.find(date.dayNumber());
    if (held != m_days.end()) {
        held->lastAsked = m_questions;
        return held->events;
    }
    fillMissingDays(fillWindow(date), date.dayNumber());
    return m_days.value(date.dayNumber()).events;
}

bool CalendarDayEventCache::holdsDate(const CalendarDate &date) const
{
    return !date.isNull() && m_days.contains(date.dayNumber());
}

CalendarDayEventCache::Window CalendarDayEventCache::fillWindow(const CalendarDate &date) const
{
    const int day = date.dayNumber();
    const CalendarDate first = m_calendar.startDate().firstDayOfMonth().dateByAddingMonths(-1);
    const CalendarDate last = m_calendar.endDate().dateByAddingMonths(1).lastDayOfMonth();
    if (!first.isNull() && !last.isNull() && first.dayNumber() <= day && day <= last.dayNumber()
        && last.dayNumber() - first.dayNumber() < CenturyOfDays)
        return {first.dayNumber(), last.dayNumber()};
    return {date.firstDayOfMonth().dayNumber(), date.lastDayOfMonth().dayNumber()};
}

void CalendarDayEventCache::fillMissingDays(Window window, int askedDay)
{
    // Only the span of the missing days is filled: the held ones stay as they are.
    int firstMissing = window.lastDay + 1;
    int lastMissing = window.firstDay - 1;
    for (int day = window.firstDay; day <= window.lastDay; ++day) {
        if (m_days.contains(day))
            continue;
        firstMissing = std::min(firstMissing, day);
        lastMissing = day;
    }
    if (firstMissing > lastMissing)
        return;
    const ManagedObjectContext *context = m_calendar.managedObjectContext();
    if (!context)
        return;

    // A fetch changes nothing in the graph, so undo registration is left
    // alone: switching it off and on would fold the changes still pending in
    // this turn in without their undo steps.
    FetchRequest request;
    request.entityName = EventEntity;
    const QList<ManagedObject *> objects = context->executeFetchRequest(request);

    const int fromInt = CalendarDate::fromDayNumber(firstMissing).dateOnlyInt();
    const int toInt = CalendarDate::fromDayNumber(lastMissing).dateOnlyInt();
    std::vector<PlacedEvent> allDayEvents;
    std::vector<PlacedEvent> timedEvents;
    allDayEvents.reserve(size_t(objects.size()));
    timedEvents.reserve(size_t(objects.size()));
    const Event::Attributes &keys = Event::keys();
    const PassDayNumbers dayNumbers(firstMissing, lastMissing);
    EventCast asEvent;
    for (ManagedObject *object : objects) {
        Event *event = asEvent(object);
        const std::optional<ListedDays> days = event ? listedDaysWithin(*event, keys, fromInt, toInt) : std::nullopt;
        if (!days)
            continue;
        const std::optional<int> startDay = dayNumbers.dayNumber(days->first);
        const std::optional<int> endDay = dayNumbers.dayNumber(days->last);
        if (!startDay || !endDay)
            continue;
        // All-day lists ignore the time of day.
        const QStringView title = storedString(event->primitiveValueForKey(keys.searchableTitle));
        PlacedEvent placed{event, title, foldedStart(title),
                           days->allDay ? CalendarDate() : event->startDateAndTime(), std::max(*startDay, firstMissing),
                           std::min(*endDay, lastMissing)};
        (days->allDay ? allDayEvents : timedEvents).push_back(std::move(placed));
    }

    // How many entries each missing day would hold, by differences: an event
    // counts where its days begin and stops counting after they end.
    std::vector<qsizetype> perDay(size_t(lastMissing - firstMissing + 2), 0);
    for (const std::vector<PlacedEvent> *events : {&allDayEvents, &timedEvents}) {
        for (const PlacedEvent &placed : *events) {
            ++perDay[size_t(placed.firstDay - firstMissing)];
            --perDay[size_t(placed.lastDay - firstMissing) + 1];
        }
    }
    std::partial_sum(perDay.begin(), perDay.end(), perDay.begin());
    perDay.pop_back();
    const Window span = spanWithinBound(perDay, askedDay - firstMissing);
    firstMissing += span.firstDay;
    lastMissing = firstMissing + (span.lastDay - span.firstDay);

    std::vector<DayEvents> filled(size_t(lastMissing - firstMissing + 1));
    distribute(allDayEvents, firstMissing, lastMissing, filled, &DayEvents::allDayEvents, titleOrder);
    distribute(timedEvents, firstMissing, lastMissing, filled, &DayEvents::timedEvents, startThenTitleOrder);
    for (int day = firstMissing; day <= lastMissing; ++day)
        if (!m_days.contains(day))
            hold(day, std::move(filled[size_t(day - firstMissing)]), m_questions);
    forgetLeastRecentlyAsked(m_questions);
}

CalendarDayEventCache::Window CalendarDayEventCache::spanWithinBound(const std::vector<qsizetype> &perDay,
                                                                     int asked) const
{
    // Half the bound, so the days asked for lately stay beside a new pass.
    const qsizetype bound = m_maximumHeldEvents / 2;
    Window span{asked, asked};
    qsizetype entries = perDay[size_t(asked)];
    while (span.lastDay + 1 < int(perDay.size()) && entries + perDay[size_t(span.lastDay) + 1] <= bound)
        entries += perDay[size_t(++span.lastDay)];
    while (span.firstDay > 0 && entries + perDay[size_t(span.firstDay) - 1] <= bound)
        entries += perDay[size_t(--span.firstDay)];
    return span;
}

void CalendarDayEventCache::hold(int day, DayEvents events, quint64 lastAsked)
{
    m_heldEvents += events.allDayEvents.size() + events.timedEvents.size();
    m_days.insert(day, {std::move(events), lastAsked});
}

QHash<int, CalendarDayEventCache::HeldDay>::iterator CalendarDayEventCache::forget(QHash<int, HeldDay>::iterator day)
{
    m_heldEvents -= day->events.allDayEvents.size() + day->events.timedEvents.size();
    return m_days.erase(day);
}

void CalendarDayEventCache::forgetLeastRecentlyAsked(quint64 keptFrom)
{
    if (m_heldEvents <= m_maximumHeldEvents)
        return;
    std::vector<std::pair<quint64, int>> byAge;
    for (auto held = m_days.cbegin(); held != m_days.cend(); ++held)
        if (held->lastAsked < keptFrom)
            byAge.emplace_back(held->lastAsked, held.key());
    std::sort(byAge.begin(), byAge.end());
    for (auto oldest = byAge.cbegin(); oldest != byAge.cend() && m_heldEvents > m_maximumHeldEvents; ++oldest)
        forget(m_days.find(oldest->second));
}

// Forgetting --------------------------------------------------------------------

void CalendarDayEventCache::invalidate()
{
    m_days.clear();
    m_heldEvents = 0;
}

void CalendarDayEventCache::forgetDays(const CalendarDate &first, const CalendarDate &last)
{
    if (first.isNull() || last.isNull() || last.dayNumber() < first.dayNumber())
        return;
    const int from = first.dayNumber();
    const int to = last.dayNumber();
    // A long span (a damaged event running for centuries) is cheaper to check
    // against the held days than day by day.
    if (qsizetype(to) - from >= m_days.size()) {
        for (auto held = m_days.begin(); held != m_days.end();)
            held = from <= held.key() && held.key() <= to ? forget(held) : std::next(held);
        return;
    }
    for (int day = from; day <= to; ++day)
        if (const auto held = m_days.find(day); held != m_days.end())
            forget(held);
}

bool CalendarDayEventCache::eventDateChanged(const Notification &notification)
{
    const ManagedObjectContext *context = m_calendar.managedObjectContext();
    ManagedObject *sender = context ? context->registeredObject(notification.sender()) : nullptr;
    if (!sender)
        return false;
    const auto *event = dynamic_cast<const Event *>(sender);
    if (!event) {
        invalidate();
        return true;
    }
    const auto date = [&notification](const QString &key, const CalendarDate &current) {
        const CalendarDate given = notification.userInfo().value(key).value<CalendarDate>();
        return given.isNull() ? current : given;
    };
    forgetDays(date(EventPriorStartDate, event->startDate()), date(EventPriorEndDate, event->endDate()));
    forgetDays(date(EventNewStartDate, event->startDate()), date(EventNewEndDate, event->endDate()));
    return true;
}

// The saved map -----------------------------------------------------------------

void CalendarDayEventCache::loadEventDateMap()
{
    if (m_loadedEventDateMap)
        return;
    m_loadedEventDateMap = true;
    const CalendarDocumentServices *document = m_calendar.document();
    const QVariantMap saved = document ? document->eventDateMap() : QVariantMap();
    const ManagedObjectContext *context = m_calendar.managedObjectContext();
    // The map names each event once for every day it falls on.
    const std::optional<ObjectURIIndex> index =
        context && !saved.isEmpty() ? std::optional(context->uriIndex()) : std::nullopt;
    QMap<int, DayEvents> readable;
    for (auto it = saved.constBegin(); it != saved.constEnd(); ++it) {
        const CalendarDate date = dateForDayKey(it.key());
        std::optional<DayEvents> events =
            date.isNull() ? std::nullopt : savedDay(date, it.value(), index ? &*index : nullptr);
        if (!events) {
            qCWarning(modelLog, "Could not load event map for date %s", qPrintable(it.key()));
            continue;
        }
        readable.insert(date.dayNumber(), std::move(*events));
    }
    for (const int day : incompleteDays(readable)) {
        const QString key = dayKey(CalendarDate::fromDayNumber(day));
        qCWarning(modelLog, "Could not load event map for date %s", qPrintable(key));
        readable.remove(day);
    }
    for (auto it = readable.begin(); it != readable.end(); ++it)
        hold(it.key(), std::move(it.value()), 0);
    forgetLeastRecentlyAsked(std::numeric_limits<quint64>::max());
}

QList<int> CalendarDayEventCache::incompleteDays(const QMap<int, DayEvents> &days) const
{
    const ManagedObjectContext *context = m_calendar.managedObjectContext();
    if (days.isEmpty() || !context)
        return days.keys();
    // yyyymmdd follows the day numbers' order.
    std::vector<int> dayInts;
    dayInts.reserve(size_t(days.size()));
    for (const int day : days.keys())
        dayInts.push_back(CalendarDate::fromDayNumber(day).dateOnlyInt());
    // How many events fall on each day, by differences over the saved days an
    // event's span takes in: one pass over the events, whatever they span.
    std::vector<qsizetype> due(dayInts.size() + 1, 0);
    FetchRequest request;
    request.entityName = EventEntity;
    const Event::Attributes &keys = Event::keys();
    EventCast asEvent;
    for (ManagedObject *object : context->executeFetchRequest(request)) {
        const Event *event = asEvent(object);
        const std::optional<ListedDays> listed =
            event ? listedDaysWithin(*event, keys, dayInts.front(), dayInts.back()) : std::nullopt;
        if (!listed)
            continue;
        const auto first = std::lower_bound(dayInts.begin(), dayInts.end(), listed->first);
        const auto afterLast = std::upper_bound(first, dayInts.end(), listed->last);
        ++due[size_t(first - dayInts.begin())];
        --due[size_t(afterLast - dayInts.begin())];
    }
    std::partial_sum(due.begin(), due.end(), due.begin());
    // Each listed event was found on its day and listed once, so a day lists
    // all of its events exactly when it lists as many as fall on it.
    QList<int> incomplete;
    size_t index = 0;
    for (auto it = days.constBegin(); it != days.constEnd(); ++it, ++index) {
        if (it->allDayEvents.size() + it->timedEvents.size() != due[index])
            incomplete.append(it.key());
    }
    return incomplete;
}

std::optional<DayEvents> CalendarDayEventCache::savedDay(const CalendarDate &date, const QVariant &entry,
                                                        const ObjectURIIndex *index) const
{
    if (entry.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap lists = entry.toMap();
    std::optional<QList<Event *>> allDay = savedList(date, lists.value(AllDayEventsKey), DayList::AllDay, index);
    std::optional<QList<Event *>> timed = savedList(date, lists.value(TimedEventsKey), DayList::Timed, index);
    if (!allDay || !timed)
        return std::nullopt;
    QSet<const Event *> listed;
    for (const Event *event : *allDay + *timed) {
        if (listed.contains(event))
            return std::nullopt;
        listed.insert(event);
    }
    return DayEvents{std::move(*allDay), std::move(*timed)};
}

std::optional<QList<Event *>> CalendarDayEventCache::savedList(const CalendarDate &date, const QVariant &uris,
                                                               DayList list, const ObjectURIIndex *index) const
{
    QList<Event *> events;
    if (!uris.isValid())
        return events;
    if (uris.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    const Event::Attributes &keys = Event::keys();
    const int yyyymmdd = date.dateOnlyInt();
    for (const QVariant &uri : uris.toList()) {
        auto *event = index && uri.typeId() == QMetaType::QString
            ? dynamic_cast<Event *>(index->objectWithURI(uri.toString()))
            : nullptr;
        // The map may be older than the store it sits beside.
        const std::optional<ListedDays> listed =
            event ? listedDaysWithin(*event, keys, yyyymmdd, yyyymmdd) : std::nullopt;
        if (!listed || listed->allDay != (list == DayList::AllDay))
            return std::nullopt;
        events.append(event);
    }
    return events;
}

QVariantMap CalendarDayEventCache::eventDateMapForSave() const
{
    QVariantMap saved;
    for (auto it = m_days.constBegin(); it != m_days.constEnd(); ++it) {
        const QString key = dayKey(CalendarDate::fromDayNumber(it.key()));
        QVariantMap entry;
        bool valid = true;
        const auto put = [&entry, &valid](const QString &listKey, const QList<Event *> &events) {
            if (events.isEmpty())
                return;
            QVariantList uris;
            for (const Event *event : events) {
                const QString uri = event->objectURI();
                valid = valid && !uri.isEmpty();
                uris.append(uri);
            }
            entry.insert(listKey, uris);
        };
        put(AllDayEventsKey, it.value().events.allDayEvents);
        put(TimedEventsKey, it.value().events.timedEvents);
        if (!valid) {
            qCWarning(modelLog, "An error occured when building event map for date %s", qPrintable(key));
            continue;
        }
        saved.insert(key, entry);
    }
    return saved;
}
