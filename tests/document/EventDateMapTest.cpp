#include "document/CalendarDocument.h"
#include "document/DocumentConstants.h"
#include "model/Calendar.h"
#include "model/CalendarDayEventCache.h"
#include "model/CalendarEvent.h"
#include "model/ModelConstants.h"
#include "model/OVManagedObjectContext.h"
#include "platform/plist/PropertyList.h"
#include "platform/prompt/ScopedPrompter.h"
#include "platform/prompt/ScriptedPrompter.h"
#include "platform/runloop/EventLoopTurn.h"
#include "platform/values/Clock.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

QStringList uris(const QList<Event *> &events)
{
    QStringList list;
    for (const Event *event : events)
        list.append(event->objectURI());
    return list;
}

// A document with a few events, saved as calendar.xml and its settings, and
// opened again as a second document.
class EventDateMapTest : public ::testing::Test
{
protected:
    EventDateMapTest()
    {
        const ScopedClock clock(CalendarDate(2008, 1, 10));
        calendar = saved.makeNewCalendar();
        EventLoopTurn::finish();
        calendar->setStartDate(CalendarDate(2008, 1, 1));
        calendar->setEndDate(CalendarDate(2008, 3, 31));
        trip = event(QStringLiteral("Trip"), CalendarDate(2008, 2, 27), CalendarDate(2008, 3, 2), true);
        event(QStringLiteral("dinner"), CalendarDate(2008, 2, 28, 19, 0), CalendarDate(2008, 2, 28, 22, 0), false);
        event(QStringLiteral("Breakfast"), CalendarDate(2008, 2, 28, 8, 0), CalendarDate(2008, 2, 28, 9, 0), false);
        event(QStringLiteral("Birthday"), CalendarDate(2008, 2, 28), CalendarDate(2008, 2, 28), true);
        EventLoopTurn::finish();
    }
    ~EventDateMapTest() override { EventLoopTurn::finish(); }

    CalendarEvent *event(const QString &title, const CalendarDate &start, const CalendarDate &end, bool allDay)
    {
        auto *made = saved.managedObjectContext()->insertNewObject<CalendarEvent>(QStringLiteral("CalendarEvent"));
        made->minimalSetupAfterInsert();
        made->setAllDay(allDay);
        made->setStartDateAndTime(start);
        made->setEndDateAndTime(end);
        made->setTitle(title);
        return made;
    }

    void forEveryDay(const std::function<void(const CalendarDate &)> &body) const
    {
        for (CalendarDate date(2008, 1, 1); date <= CalendarDate(2008, 3, 31); date = date.dateByAddingOneDay())
            body(date);
    }

    // Saves the first document, with `damage` applied to its saved map, and
    // opens it again in `into`; `beforeLoad` runs on the opened document before
    // its calendar reads the map. Answers the reopened calendar.
    Calendar *saveAndReopen(CalendarDocument &into, const std::function<void(QVariantMap &)> &damage = {},
                            const std::function<void(CalendarDocument &)> &beforeLoad = {})
    {
        forEveryDay([this](const CalendarDate &date) { calendar->eventsForDate(date); });
        QString error;
        const QString path = folder.filePath(QStringLiteral("calendar.xml"));
        EXPECT_TRUE(saved.managedObjectContext()->save(path, &error)) << error.toStdString();
        saved.saveDocumentSettings();
        // As the settings file keeps them.
        const std::optional<QVariant> settings = PropertyList::fromXml(PropertyList::toXml(saved.documentSettings()));
        EXPECT_TRUE(settings);
        QVariantMap settingsMap = settings ? settings->toMap() : QVariantMap();
        if (damage) {
            QVariantMap map = settingsMap.value(OVEventDateMap).toMap();
            damage(map);
            settingsMap.insert(OVEventDateMap, map);
        }
        EXPECT_TRUE(into.managedObjectContext()->load(path, &error)) << error.toStdString();
        into.setDocumentSettings(settingsMap);
        if (beforeLoad)
            beforeLoad(into);
        Calendar *reopened = into.calendar();
        if (reopened)
            reopened->loadEventDateMap();
        return reopened;
    }

    QStringList titles(const QList<Event *> &events) const
    {
        QStringList list;
        for (const Event *event : events)
            list.append(event->title());
        return list;
    }

    ScriptedPrompter prompter;
    ScopedPrompter scopedPrompter{prompter};
    QTemporaryDir folder;
    CalendarDocument saved;
    CalendarDocument reopened;
    Calendar *calendar = nullptr;
    CalendarEvent *trip = nullptr;
};

} // namespace

TEST_F(EventDateMapTest, AReopenedDocumentAnswersEveryDayFromItsSavedMap)
{
    CalendarDocument reopened;
    Calendar *again = saveAndReopen(reopened);
    ASSERT_TRUE(again);
    forEveryDay([&](const CalendarDate &date) {
        SCOPED_TRACE(date.descriptionDateOnly().toStdString());
        ASSERT_TRUE(again->dayEventCache().holdsDate(date));
        const DayEvents before = calendar->eventsForDate(date);
        const DayEvents after = again->eventsForDate(date);
        EXPECT_EQ(uris(after.allDayEvents), uris(before.allDayEvents));
        EXPECT_EQ(uris(after.timedEvents), uris(before.timedEvents));
    });
    const DayEvents busyDay = again->eventsForDate(CalendarDate(2008, 2, 28));
    EXPECT_EQ(titles(busyDay.allDayEvents), (QStringList{"Birthday", "Trip"}));
    EXPECT_EQ(titles(busyDay.timedEvents), (QStringList{"Breakfast", "dinner"}));
}

TEST_F(EventDateMapTest, DamagedOrStaleDaysAreFetchedAgainWhileTheOthersLoad)
{
    const CalendarDate busyDay(2008, 2, 28);
    const CalendarDate quietDay(2008, 1, 5);
    const auto replaceDay = [](const CalendarDate &date, const QVariant &entry) {
        return [date, entry](QVariantMap &map) { map.insert(CalendarDayEventCache::dayKey(date), entry); };
    };
    const auto allDayList = [](const QVariantList &list) { return QVariantMap{{AllDayEventsKey, list}}; };
    const QString calendarURI = calendar->objectURI();
    const QString tripURI = trip->objectURI();
    // The busy day as saved, with its all-day list changed.
    const auto changeAllDayList = [busyDay](const std::function<void(QVariantList &)> &change) {
        return [busyDay, change](QVariantMap &map) {
            QVariantMap entry = map.value(CalendarDayEventCache::dayKey(busyDay)).toMap();
            QVariantList list = entry.value(AllDayEventsKey).toList();
            change(list);
            entry.insert(AllDayEventsKey, list);
            map.insert(CalendarDayEventCache::dayKey(busyDay), entry);
        };
    };
    const struct
    {
        const char *name;
        CalendarDate damagedDay;
        std::function<void(QVariantMap &)> damage;
        std::function<void(CalendarDocument &)> beforeLoad;
    } cases[] = {
        {"unknown identifier", busyDay, replaceDay(busyDay, allDayList({QStringLiteral("x-orvane://elsewhere/CalendarEvent/p1")})), {}},
        {"not an identifier", busyDay, replaceDay(busyDay, allDayList({QStringLiteral("garbage")})), {}},
        {"identifier of no event", busyDay, replaceDay(busyDay, allDayList({calendarURI})), {}},
        {"event of another day", quietDay, replaceDay(quietDay, allDayList({tripURI})), {}},
        {"list of the wrong type", busyDay, replaceDay(busyDay, QVariantMap{{TimedEventsKey, tripURI}}), {}},
        {"entry of the wrong type", busyDay, replaceDay(busyDay, QVariantList{}), {}},
        {"element of the wrong type", busyDay, replaceDay(busyDay, allDayList({42})), {}},
        {"day saved empty that an event falls on", busyDay, replaceDay(busyDay, QVariantMap()), {}},
        {"event listed twice", busyDay, changeAllDayList([tripURI](QVariantList &list) { list.append(tripURI); }), {}},
        {"event left out", busyDay, changeAllDayList([tripURI](QVariantList &list) { list.removeAll(tripURI); }), {}},
        {"deleted event", busyDay, {}, [tripURI](CalendarDocument &document) {
             document.managedObjectContext()->deleteObject(document.managedObjectContext()->objectWithURI(tripURI));
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CalendarDocument reopened;
        Calendar *again = saveAndReopen(reopened, c.damage, c.beforeLoad);
        ASSERT_TRUE(again);
        EXPECT_FALSE(again->dayEventCache().holdsDate(c.damagedDay));
        EXPECT_TRUE(again->dayEventCache().holdsDate(CalendarDate(2008, 1, 20)));
        const DayEvents answer = again->eventsForDate(c.damagedDay);
        const bool tripGone = !c.damage;
        if (c.damagedDay == busyDay) {
            EXPECT_EQ(titles(answer.allDayEvents), (tripGone ? QStringList{"Birthday"} : QStringList{"Birthday", "Trip"}));
            EXPECT_EQ(titles(answer.timedEvents), (QStringList{"Breakfast", "dinner"}));
        } else {
            EXPECT_TRUE(answer.isEmpty());
        }
    }
}
