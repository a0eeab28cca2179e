#include "model/CalendarDayEventCache.h"

#include "model/Calendar.h"
#include "model/CalendarDocumentServices.h"
#include "model/Event.h"
#include "model/ModelConstants.h"
#include "model/ModelLimits.h"
#include "model/ModelLog.h"
#include "platform/notify/Notification.h"
#include "platform/store/ManagedObjectContext.h"

#include <QtDebug>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

const QString EventEntity = QStringLiteral("Event");

// An event with what the day lists sort and place it by, read once per pass.
struct PlacedEvent
{
    Event *event;
    QString title;
    CalendarDate start;
    int firstDay;
    int lastDay;
};

// Titles are compared as they are, without a folded copy of each: a day's
// few events need only a few comparisons, fewer than one copy per event.
bool titleOrder(const PlacedEvent &a, const PlacedEvent &b)
{
    return a.title.compare(b.title, Qt::CaseInsensitive) < 0;
}

bool startThenTitleOrder(const PlacedEvent &a, const PlacedEvent &b)
{
    if (a.start != b.start)
        return a.start < b.start;
    return titleOrder(a, b);
}


// Whether the event belongs in the all-day (or timed) list of the day: an
// all-day event on every day it covers, a timed one on the day it starts.
bool fallsOnDay(const Event &event, int yyyymmdd, bool allDayList)
{
    if (event.allDay() != allDayList)
        return false;
    const QVariant start = event.allDayStartDateInt();
    if (!start.isValid())
        return false;
    if (!allDayList)
        return start.toInt() == yyyymmdd;
    const QVariant end = event.allDayEndDateInt();
    return end.isValid() && start.toInt() <= yyyymmdd && yyyymmdd <= end.toInt();
}

} // namespace

CalendarDayEventCache::CalendarDayEventCache(Calendar &calendar) : m_calendar(calendar) {}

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
    const auto held = m_days.constFind(date.dayNumber());
    if (held != m_days.cend())
        return held.value();
    fillMissingDays(fillWindow(date));
    return m_days.value(date.dayNumber());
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

void CalendarDayEventCache::fillMissingDays(Window window)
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
    for (ManagedObject *object : objects) {
        auto *event = dynamic_cast<Event *>(object);
        const QVariant startValue = event ? event->allDayStartDateInt() : QVariant();
        if (!startValue.isValid())
            continue;
        const int startInt = startValue.toInt();
        if (startInt > toInt)
            continue;
        const bool allDay = event->allDay();
        const QVariant endValue = allDay ? event->allDayEndDateInt() : startValue;
        if (!endValue.isValid())
            continue;
        const int endInt = endValue.toInt();
        if (endInt < fromInt || endInt < startInt)
            continue;
        // A series master whose own day was made an exception is shown by its
        // occurrences only.
        if (event->type() == Event::CalendarEventType && !event->shouldDisplay())
            continue;
        const CalendarDate startDay = CalendarDate::dateWithDateOnlyInt(startInt);
        const CalendarDate endDay = allDay ? CalendarDate::dateWithDateOnlyInt(endInt) : startDay;
        if (startDay.isNull() || endDay.isNull())
            continue;
        // All-day lists ignore the time of day.
        PlacedEvent placed{event, event->searchableTitle(),
                           allDay ? CalendarDate() : event->startDateAndTime(),
                           std::max(startDay.dayNumber(), firstMissing), std::min(endDay.dayNumber(), lastMissing)};
        (allDay ? allDayEvents : timedEvents).push_back(std::move(placed));
    }

    const size_t dayCount = size_t(lastMissing - firstMissing + 1);
    std::vector<DayEvents> filled(dayCount);
    // Each day's events are sorted apart: a day holds a handful of events, so
    // this takes far fewer comparisons than sorting the whole window, and a
    // stable sort of a day's events in fetch order puts them in the order a
    // stable sort of the whole window would.
    const auto distribute = [&](const std::vector<PlacedEvent> &events, QList<Event *> DayEvents::*list,
                                bool (*order)(const PlacedEvent &, const PlacedEvent &)) {
        // The events by day, each day's in fetch order: day d's are
        // byDay[dayStart[d]] up to byDay[dayStart[d + 1]].
        std::vector<size_t> dayStart(dayCount + 1, 0);
        for (const PlacedEvent &placed : events)
            for (int day = placed.firstDay; day <= placed.lastDay; ++day)
                ++dayStart[size_t(day - firstMissing) + 1];
        std::partial_sum(dayStart.begin(), dayStart.end(), dayStart.begin());
        std::vector<const PlacedEvent *> byDay(dayStart.back());
        std::vector<size_t> next(dayStart.begin(), dayStart.end() - 1);
        for (const PlacedEvent &placed : events)
            for (int day = placed.firstDay; day <= placed.lastDay; ++day)
                byDay[next[size_t(day - firstMissing)]++] = &placed;
        for (size_t day = 0; day < dayCount; ++day) {
            const auto first = byDay.begin() + qsizetype(dayStart[day]);
            const auto last = byDay.begin() + qsizetype(dayStart[day + 1]);
            if (first == last)
                continue;
            std::stable_sort(first, last, [order](const PlacedEvent *a, const PlacedEvent *b) { return order(*a, *b); });
            QList<Event *> &into = filled[day].*list;
            into.reserve(last - first);
            for (auto placed = first; placed != last; ++placed)
                into.append((*placed)->event);
        }
    };
    distribute(allDayEvents, &DayEvents::allDayEvents, titleOrder);
    distribute(timedEvents, &DayEvents::timedEvents, startThenTitleOrder);
    for (int day = firstMissing; day <= lastMissing; ++day)
        if (!m_days.contains(day))
            m_days.insert(day, std::move(filled[size_t(day - firstMissing)]));
}

// Forgetting --------------------------------------------------------------------

void CalendarDayEventCache::invalidate()
{
    m_days.clear();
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
        m_days.removeIf([from, to](const auto &held) { return from <= held.key() && held.key() <= to; });
        return;
    }
    for (int day = from; day <= to; ++day)
        m_days.remove(day);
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
    for (auto it = saved.constBegin(); it != saved.constEnd(); ++it) {
        const CalendarDate date = dateForDayKey(it.key());
        std::optional<DayEvents> events = date.isNull() ? std::nullopt : savedDay(date, it.value());
        if (!events) {
            qCWarning(modelLog, "Could not load event map for date %s", qPrintable(it.key()));
            continue;
        }
        m_days.insert(date.dayNumber(), std::move(*events));
    }
}

std::optional<DayEvents> CalendarDayEventCache::savedDay(const CalendarDate &date, const QVariant &entry) const
{
    if (entry.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap lists = entry.toMap();
    std::optional<QList<Event *>> allDay = savedList(date, lists.value(AllDayEventsKey), true);
    std::optional<QList<Event *>> timed = savedList(date, lists.value(TimedEventsKey), false);
    if (!allDay || !timed)
        return std::nullopt;
    return DayEvents{std::move(*allDay), std::move(*timed)};
}

std::optional<QList<Event *>> CalendarDayEventCache::savedList(const CalendarDate &date, const QVariant &uris,
                                                               bool allDay) const
{
    QList<Event *> events;
    if (!uris.isValid())
        return events;
    if (uris.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    const ManagedObjectContext *context = m_calendar.managedObjectContext();
    const int yyyymmdd = date.dateOnlyInt();
    for (const QVariant &uri : uris.toList()) {
        auto *event = context && uri.typeId() == QMetaType::QString
            ? dynamic_cast<Event *>(context->objectWithURI(uri.toString()))
            : nullptr;
        // The map may be older than the store it sits beside.
        if (!event || !fallsOnDay(*event, yyyymmdd, allDay))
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
        put(AllDayEventsKey, it.value().allDayEvents);
        put(TimedEventsKey, it.value().timedEvents);
        if (!valid) {
            qCWarning(modelLog, "An error occured when building event map for date %s", qPrintable(key));
            continue;
        }
        saved.insert(key, entry);
    }
    return saved;
}
