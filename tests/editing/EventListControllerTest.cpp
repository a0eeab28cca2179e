#include "EventListFixture.h"

#include "document/NewCalendarEvent.h"
#include "editing/eventlist/EventListSortOrder.h"
#include "editing/eventlist/EventTableView.h"
#include "editing/eventlist/TitleSortKey.h"
#include "elements/items/ItemConstants.h"
#include "grids/Grid.h"
#include "platform/archive/PasteboardArchive.h"
#include "document/DocumentConstants.h"
#include "support/OneUndoStep.h"
#include "support/QStringPrinting.h"

#include <QHeaderView>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

#include <numeric>

TEST_F(EventListTest, TheKindsTheSearchAndTheGridSelectionDecideTheRows)
{
    auto *grid = addTurnedNoteAndMonthGrid();
    settle();
    struct Case
    {
        int mask;
        QString search;
        bool occurrenceSelectedOnGrid;
        QStringList expected;
    };
    const QString c = QStringLiteral("Choir/1");
    const QString o = QStringLiteral("Choir/2");
    const QString l = QStringLiteral("Lunch 10/1");
    const QString w = QStringLiteral("walk/1");
    const std::vector<Case> cases{
        {7, {}, false, {c, o, o, l, w}},
        {1, {}, false, {c, l, w}},
        {2, {}, false, {o, o}},
        {1, QStringLiteral("UNCH"), false, {l}},
        {7, QStringLiteral("oi"), false, {c, o, o}},
        {1, {}, true, {c, o, l, w}},
        {1, QStringLiteral("walk"), true, {w}},
        {0, {}, true, {}},
        {4, {}, false, {}},
    };
    for (const Case &test : cases) {
        UserSettings::standard().setInteger(test.mask, EventListShownTypes);
        document.setSelectedDisplayItems({grid});
        grid->setGridSelectedEvents(test.occurrenceSelectedOnGrid ? QList<ManagedObject *>{firstOccurrence()}
                                                                  : QList<ManagedObject *>{});
        list->searchForStuff(test.search);
        list->updatePredicate();
        EXPECT_EQ(rows(), test.expected) << "mask " << test.mask << " search " << test.search.toStdString();
    }
}

TEST_F(EventListTest, OnlyTheThreeKindBitsToggleAndAWindowAlwaysListsPlainEvents)
{
    for (int kind : {3, 8, 0, -1})
        list->toggleEventType(kind);
    EXPECT_EQ(CalendarEventArrayController::shownEventTypes(), 7);
    list->toggleEventType(2);
    EXPECT_EQ(CalendarEventArrayController::shownEventTypes(), 5);
    EXPECT_FALSE(rows().contains(QStringLiteral("Choir/2")));

    UserSettings::standard().setInteger(0, EventListShownTypes);
    CalendarEventArrayController opened(document);
    EXPECT_EQ(CalendarEventArrayController::shownEventTypes(), 1);
    EXPECT_EQ(opened.rowCount(), 3);
}

TEST_F(EventListTest, AnOccurrenceOfAHiddenKindIsListedWhileAGridHasItSelected)
{
    UserSettings::standard().setInteger(1, EventListShownTypes);
    list->updatePredicate();
    Grid *grid = addTurnedNoteAndMonthGrid();
    settle();
    document.setSelectedDisplayItems({grid});
    RecurringEvent *occurrence = firstOccurrence();
    // As a click in a drawn grid does: its own selection, then the document's.
    grid->setGridSelectedEvents({occurrence});
    document.selectEvent(occurrence, SelectionChange::Replace);
    EventLoopTurn::finish();
    EXPECT_GE(list->rowOfEvent(occurrence), 0);
    EXPECT_TRUE(document.isEventSelected(occurrence));

    grid->unselectEvent(occurrence);
    EventLoopTurn::finish();
    EXPECT_EQ(list->rowOfEvent(occurrence), -1);
}

TEST_F(EventListTest, TitlesSortWithoutCaseAndWithNumbersAsNumbers)
{
    struct Case
    {
        const char *a;
        const char *b;
        int order;
    };
    for (const Case &test : {Case{"Day 9", "day 10", -1}, Case{"a2", "A10", -1}, Case{"b", "A", 1},
                             Case{"x007", "x7", 0}, Case{"Lunch", "lunch 1", -1}, Case{"", "a", -1},
                             Case{"Éclair", "éclair 2", -1}, Case{"Zebra", "Ähre", -1}, Case{"x٢", "x١٠", -1},
                             Case{"Row 12", "Row 1b", 1}, Case{"Row 19", "Row 110", -1}, Case{"Row", "Row 1", -1}}) {
        EXPECT_EQ(TitleSortKey::compareTitles(QString::fromUtf8(test.a), QString::fromUtf8(test.b)), test.order)
            << test.a << " / " << test.b;
    }
}

// The keys a sort makes once per title, alone or a list's in one table,
// order every pair as the titles themselves compare: digits next to the
// characters either side of them, numbers of any length and leading zeros,
// case, keys shorter than the table's leading units and ending in the
// lowest unit, titles the keys cannot stand for (other digits, the plane's
// last characters) among the rest.
TEST(TitleSortKeyTest, KeysOrderEveryPairOfTitlesAsTheTitlesCompare)
{
    QStringList titles{QString(), QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("a/"), QStringLiteral("a:"),
                       QStringLiteral("a-1"), QStringLiteral("a0"), QStringLiteral("a00"), QStringLiteral("a01b"),
                       QStringLiteral("a1"), QStringLiteral("a1b"), QStringLiteral("a1B"), QStringLiteral("a2"),
                       QStringLiteral("a10"), QStringLiteral("a010"), QStringLiteral("a12345678901"),
                       QStringLiteral("a12345678901234567"), QStringLiteral("a9z"), QStringLiteral("a9 "),
                       QStringLiteral("a@"), QStringLiteral("a`"), QStringLiteral("a~"), QStringLiteral("Event number 12"),
                       QStringLiteral("event number 112"), QStringLiteral("Event Number 12a"),
                       QString::fromUtf8("Été 3"), QString::fromUtf8("été 03"),
                       QString::fromUtf8("x٢"), QString::fromUtf8("x1١"), QString::fromUtf8("Ａ"),
                       QString::fromUtf8("a﻿"), QString::fromUtf8("a￨"), QString::fromUtf8("K"),
                       QStringLiteral("k"), QStringLiteral("Swim lesson"), QStringLiteral("Swim lessoN"),
                       QStringLiteral("Swim lessen"), QStringLiteral("Swim less"), QStringLiteral("Swam lesson"),
                       QString(300, QLatin1Char('7')), QString(299, QLatin1Char('8')),
                       QStringLiteral("a") + QString(280, QLatin1Char('1')) + QStringLiteral("b"),
                       QStringLiteral("ab"), QStringLiteral("abc"), QStringLiteral("abcd"), QStringLiteral("abcde"),
                       QStringLiteral("ab") + QChar(0), QStringLiteral("abcd") + QChar(0)};
    const std::vector<QString> listed(titles.cbegin(), titles.cend());
    const TitleSortKeys table(listed);
    for (size_t a = 0; a < listed.size(); ++a) {
        for (size_t b = 0; b < listed.size(); ++b) {
            const int order = TitleSortKey::compareTitles(listed[a], listed[b]);
            EXPECT_EQ(TitleSortKey(listed[a]).compare(TitleSortKey(listed[b])), order)
                << listed[a].toStdString() << " / " << listed[b].toStdString();
            EXPECT_EQ(table.compare(a, b), order) << "in a table: " << listed[a].toStdString() << " / " << listed[b].toStdString();
        }
    }
}

// A table sorts its titles as it compares them, four units at a time when
// every title has a key: titles sharing long starts, keys ending inside four
// units or in the lowest unit, repeats; by pairs when one title has none.
TEST(TitleSortKeyTest, ATableSortsItsTitlesAsItComparesThem)
{
    const QStringList starts{QStringLiteral("Meeting about budget with "), QStringLiteral("meeting about budget with"),
                             QStringLiteral("Meet"), QStringLiteral("MEETING"), QStringLiteral("a"), QString()};
    std::vector<QString> titles;
    for (int i = 0; i < 400; ++i) {
        const QString &start = starts[i % starts.size()];
        const QString end = i % 5 == 0 ? QString(QChar(0)) : QStringLiteral(" x");
        titles.push_back(i / starts.size() % 3 == 0 ? start : start + QString::number(i * 7919 % 503) + end);
    }
    for (const int zeros : {1, 4, 5})
        titles.push_back(QStringLiteral("Meet") + QString(zeros, QChar(0)) + (zeros == 5 ? QStringLiteral("x") : QString()));
    std::vector<QString> withUnkeyed = titles;
    withUnkeyed.push_back(QString::fromUtf8("Meet\u0662"));
    for (const std::vector<QString> *listed : {&titles, &withUnkeyed}) {
        const TitleSortKeys table(*listed);
        const std::vector<size_t> order = table.sorted();
        std::vector<size_t> each = order;
        std::sort(each.begin(), each.end());
        std::vector<size_t> expected(listed->size());
        std::iota(expected.begin(), expected.end(), 0);
        ASSERT_EQ(each, expected) << "every title once";
        for (size_t i = 1; i < order.size(); ++i)
            EXPECT_LE(table.compare(order[i - 1], order[i]), 0)
                << (*listed)[order[i - 1]].toStdString() << " / " << (*listed)[order[i]].toStdString();
    }
}

// Many events share a few titles, as in any big calendar: the list's sort
// keeps the order of comparing each pair of titles, then each pair of starts.
TEST_F(EventListTest, RepeatedTitlesSortAsEachPairOfTitlesCompares)
{
    const QStringList titles{QStringLiteral("day 10"), QStringLiteral("Day 9"), QStringLiteral("DAY 9"),
                             QStringLiteral("day 009"), QStringLiteral("Zoo"),  QStringLiteral("\u00c9t\u00e9"),
                             QStringLiteral("\u00e9t\u00e9"), QStringLiteral(""), QStringLiteral("a2"), QStringLiteral("A10")};
    QList<Event *> events;
    for (int i = 0; i < 40; ++i)
        events.append(newEvent(titles[i * 7 % titles.size()], CalendarDate(2008, 2, 1 + i * 11 % 28)));
    settle();
    QList<Event *> expected = events;
    std::stable_sort(expected.begin(), expected.end(), [](const Event *a, const Event *b) {
        if (const int order = TitleSortKey::compareTitles(a->title(), b->title()))
            return order < 0;
        return a->startDate() < b->startDate();
    });
    const EventListSortOrder order({SortDescriptor{QStringLiteral("title"), true, SortComparator::CaseInsensitiveNumericCompare},
                                    SortDescriptor{QStringLiteral("startDate"), true, SortComparator::Compare}});
    QList<Event *> sorted = events;
    order.sort(sorted);
    EXPECT_EQ(sorted, expected);

    const EventListSortOrder plain({SortDescriptor{QStringLiteral("title"), false, SortComparator::Compare}});
    sorted = events;
    plain.sort(sorted);
    for (qsizetype i = 1; i < sorted.size(); ++i)
        EXPECT_GE(sorted[i - 1]->title().compare(sorted[i]->title()), 0) << "descending, case counts";
    // Equal titles keep the list's order, descending too.
    expected = events;
    std::stable_sort(expected.begin(), expected.end(),
                     [](const Event *a, const Event *b) { return a->title().compare(b->title()) > 0; });
    EXPECT_EQ(sorted, expected);

    // Dates lead, descending, with titles breaking their ties; events the
    // order cannot tell apart keep the list's order.
    const EventListSortOrder byDay({SortDescriptor{QStringLiteral("startDate"), false, SortComparator::Compare},
                                    SortDescriptor{QStringLiteral("title"), false, SortComparator::Compare}});
    expected = events;
    std::stable_sort(expected.begin(), expected.end(), [](const Event *a, const Event *b) {
        if (a->startDate() != b->startDate())
            return a->startDate() > b->startDate();
        return a->title().compare(b->title()) > 0;
    });
    sorted = events;
    byDay.sort(sorted);
    EXPECT_EQ(sorted, expected);
}

TEST_F(EventListTest, AHeaderClickLeadsTheSortAndIsKeptInTheDocument)
{
    list->sort(CalendarEventArrayController::StartDateColumn, Qt::DescendingOrder);
    EXPECT_EQ(rows().first(), QStringLiteral("Choir/2")) << "the last occurrence starts last";
    EXPECT_EQ(rows().last(), QStringLiteral("Choir/1"));
    const QList<SortDescriptor> kept = document.settings().eventTableSortDescriptors();
    ASSERT_FALSE(kept.isEmpty());
    EXPECT_EQ(kept.first().key, QStringLiteral("startDateAndTime"));
    EXPECT_FALSE(kept.first().ascending);
    EXPECT_EQ(kept.size(), 3) << "the earlier keys follow";
}

TEST_F(EventListTest, AReopenedListShowsTheSortArrowOnTheColumnItsSavedOrderLeadsWith)
{
    using Column = CalendarEventArrayController::Column;
    struct Case
    {
        QList<SortDescriptor> saved;
        int column;
        Qt::SortOrder order;
    };
    const std::vector<Case> cases{
        {{{QStringLiteral("startDateAndTime"), false}, {QStringLiteral("title"), true}}, Column::StartDateColumn,
         Qt::DescendingOrder},
        {{{QStringLiteral("startDate"), true}}, Column::StartDateColumn, Qt::AscendingOrder},
        {{{QStringLiteral("endDateAndTime"), false}}, Column::EndDateColumn, Qt::DescendingOrder},
        {{{QStringLiteral("title"), true}}, Column::TitleColumn, Qt::AscendingOrder},
        {{}, -1, Qt::AscendingOrder},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.column);
        document.settings().setEventTableSortDescriptors(c.saved);
        CalendarEventArrayController reopened(document);
        EventTableView table(reopened);
        const QList<Event *> rowsBefore = reopened.arrangedObjects();
        EXPECT_EQ(table.horizontalHeader()->sortIndicatorSection(), c.column);
        if (c.column >= 0) {
            EXPECT_EQ(table.horizontalHeader()->sortIndicatorOrder(), c.order);
        }
        EXPECT_EQ(document.settings().eventTableSortDescriptors(), c.saved) << "showing the order keeps it";
        EXPECT_EQ(reopened.arrangedObjects(), rowsBefore);
    }
}

TEST_F(EventListTest, EditsSortOnceAtTheEndOfTheTurnAndRowsComeAndGoOneByOne)
{
    QSignalSpy arranged(list.get(), &CalendarEventArrayController::arranged);
    QSignalSpy resets(list.get(), &QAbstractItemModel::modelReset);
    QSignalSpy inserted(list.get(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(list.get(), &QAbstractItemModel::rowsRemoved);
    document.setSelectedEvents({walk});

    walk->setTitle(QStringLiteral("Alpha"));
    lunch->setTitle(QStringLiteral("Zulu"));
    walk->setStartDate(CalendarDate(2008, 2, 1));
    EXPECT_EQ(arranged.size(), 0);
    EventLoopTurn::finish();
    EXPECT_EQ(arranged.size(), 1);
    EXPECT_EQ(rows().first(), QStringLiteral("Alpha/1"));
    EXPECT_EQ(document.selectedEvents(), QList<ManagedObject *>{walk});

    CalendarEvent *swim = newEvent(QStringLiteral("Swim"), CalendarDate(2008, 3, 3));
    EXPECT_EQ(inserted.size(), 1);
    EXPECT_GE(list->rowOfEvent(swim), 0);
    context()->deleteObject(swim);
    EventLoopTurn::finish();
    EXPECT_EQ(removed.size(), 1);
    EXPECT_EQ(list->rowOfEvent(swim), -1);
    EXPECT_EQ(resets.size(), 0);
}

TEST_F(EventListTest, ATitleTypedInARowIsOneNamedStep)
{
    const QModelIndex title = list->index(list->rowOfEvent(walk), CalendarEventArrayController::TitleColumn);
    ASSERT_TRUE(list->flags(title) & Qt::ItemIsEditable);
    const std::string before = rows().join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(list->setData(title, QStringLiteral("Run"), Qt::EditRole));
    EXPECT_EQ(walk->title(), QStringLiteral("Run"));
    expectOneUndoStep(*undo(), [this] { return rows().join(QLatin1Char(',')).toStdString(); }, before,
                      "EventEditTitleActionName");
}

TEST_F(EventListTest, ANewEventIsListedSelectedAndOneStep)
{
    const std::string before = rows().join(QLatin1Char(',')).toStdString();
    CalendarEvent *made = list->add();
    ASSERT_NE(made, nullptr);
    EXPECT_GE(list->rowOfEvent(made), 0);
    EXPECT_EQ(document.selectedEvents(), QList<ManagedObject *>{made});
    EXPECT_EQ(made->title(), QStringLiteral("New Event"));
    expectOneUndoStep(*undo(), [this] { return rows().join(QLatin1Char(',')).toStdString(); }, before,
                      "CreateCalendarEventActionName");
}

// The list follows every event's title and dates; an event being made
// tells it once, made, and takes its row by its final title and date.
TEST_F(EventListTest, ANewEventTellsTheListOnceMadeAndTakesItsPlace)
{
    int notices = 0;
    const KeyObservation counted = context()->observeKeyOfEveryObject(
        Event::keys().eventListRefreshProperty.name(),
        std::make_shared<const KeyObserverList::Callback>([&notices](const KeyChange &) { ++notices; }));
    const CalendarEvent *made = NewCalendarEvent::makeSpanning(
        *calendar, {CalendarDate(2008, 2, 1, 9, 0), CalendarDate(2008, 2, 1, 10, 0), false},
        QStringLiteral("Zebra"), {});
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(notices, 1);
    EventLoopTurn::finish();
    EXPECT_EQ(rows().last(), QStringLiteral("Zebra/1"));
}

TEST_F(EventListTest, RemovingASeriesAsksFirstAndOccurrencesAloneAskNothing)
{
    struct Case
    {
        const char *name;
        std::function<QList<ManagedObject *>()> events;
        std::optional<AlertAnswer> answer;
        const char *titleKey;
        bool removed;
    };
    const std::vector<Case> cases{
        {"one series", [this] { return QList<ManagedObject *>{choir}; }, AlertAnswer::First,
         "DeleteRecurringEventWarningTitle", true},
        {"several", [this] { return QList<ManagedObject *>{lunch, choir}; }, AlertAnswer::First,
         "DeleteRecurringEventsWarningTitle", true},
        {"cancelled", [this] { return QList<ManagedObject *>{lunch, choir}; }, AlertAnswer::Second,
         "DeleteRecurringEventsWarningTitle", false},
        {"an occurrence", [this] { return QList<ManagedObject *>{firstOccurrence()}; }, std::nullopt, nullptr, true},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        const QList<ManagedObject *> events = test.events();
        // A deleted occurrence is freed once the turn has ended.
        const std::weak_ptr<ManagedObject> first = events.first()->weak_from_this();
        document.setSelectedEvents(events);
        const size_t asked = prompter.alerts().size();
        if (test.answer)
            prompter.answerAlert(*test.answer);
        const int before = list->rowCount();
        list->remove();
        EventLoopTurn::finish();
        ASSERT_EQ(prompter.alerts().size(), asked + (test.titleKey ? 1 : 0));
        if (test.titleKey) {
            EXPECT_EQ(prompter.alerts().back().messageText, ovString(QLatin1String(test.titleKey)));
        }
        const std::shared_ptr<ManagedObject> held = first.lock();
        EXPECT_EQ(!held || held->isDeleted(), test.removed);
        if (test.removed) {
            EXPECT_LT(list->rowCount(), before);
            EXPECT_EQ(undo()->undoActionName(), localizedUndoActionName("DeleteCalendarEventActionName"));
            undo()->undo();
            EventLoopTurn::finish();
        } else {
            EXPECT_EQ(list->rowCount(), before);
            EXPECT_EQ(document.selectedEvents(), events);
        }
        settle();
    }
}

TEST_F(EventListTest, AnOccurrencePastedOnADateIsAPlainEventThere)
{
    QMimeData clipboard;
    RecurringEvent *occurrence = firstOccurrence();
    const CalendarDate occurrenceStart = occurrence->startDateAndTime();
    document.copyEvents({occurrence, lunch}, &clipboard);

    const QList<ManagedObject *> onDate = document.pasteEventsOnDate(CalendarDate(2008, 4, 1), &clipboard);
    ASSERT_EQ(onDate.size(), 2);
    for (ManagedObject *object : onDate) {
        auto *event = dynamic_cast<Event *>(object);
        EXPECT_EQ(event->type(), Event::CalendarEventType);
        EXPECT_EQ(event->startDate(), CalendarDate(2008, 4, 1));
    }
    EventLoopTurn::finish();
    EXPECT_EQ(document.selectedEvents(), onDate);
    EXPECT_GE(list->rowOfEvent(dynamic_cast<Event *>(onDate.first())), 0);

    const QList<ManagedObject *> kept = document.pasteEventsOnDate({}, &clipboard);
    ASSERT_EQ(kept.size(), 2);
    EXPECT_EQ(dynamic_cast<Event *>(kept.first())->startDateAndTime(), occurrenceStart);
}

TEST_F(EventListTest, HostilePayloadsPasteNothing)
{
    QMimeData ours;
    document.copyEvents({lunch}, &ours);
    const QVariantList good = PasteboardArchive::read(OrvaneEventItemPBoardType, &ours, nullptr)->toList();
    QVariantMap otherEntity = good.first().toMap();
    otherEntity.insert(QStringLiteral("entityName"), QStringLiteral("Grid"));
    QVariantMap detached = good.first().toMap();
    detached.insert(QStringLiteral("entityName"), QStringLiteral("DetachedEvent"));
    QVariantMap broken = good.first().toMap();
    broken.insert(QStringLiteral("internal"), 42);
    QVariant deep = good;
    for (int level = 0; level < 200; ++level)
        deep = QVariantList{deep};

    const std::vector<std::pair<const char *, std::function<void(QMimeData &)>>> payloads{
        {"another entity", [&](QMimeData &m) { PasteboardArchive::write(good + QVariantList{otherEntity}, OrvaneEventItemPBoardType, &m); }},
        {"a detached event", [&](QMimeData &m) { PasteboardArchive::write(QVariantList{detached}, OrvaneEventItemPBoardType, &m); }},
        {"a broken event", [&](QMimeData &m) { PasteboardArchive::write(good + QVariantList{broken}, OrvaneEventItemPBoardType, &m); }},
        {"too deep", [&](QMimeData &m) { PasteboardArchive::write(deep, OrvaneEventItemPBoardType, &m); }},
        {"damaged", [&](QMimeData &m) { m.setData(OrvaneEventItemPBoardType, ours.data(OrvaneEventItemPBoardType).left(20)); }},
        {"no list", [&](QMimeData &m) { PasteboardArchive::write(good.first(), OrvaneEventItemPBoardType, &m); }},
    };
    const QStringList before = eventDays();
    for (const auto &[name, write] : payloads) {
        QMimeData payload;
        write(payload);
        EXPECT_TRUE(document.pasteEventsOnDate(CalendarDate(2008, 5, 5), &payload).isEmpty()) << name;
        EventLoopTurn::finish();
        EXPECT_EQ(eventDays(), before) << name;
        EXPECT_FALSE(undo()->canUndo()) << name;
    }
}

TEST_F(EventListTest, ImportedEventsAreListedAndSelected)
{
    QList<ManagedObject *> imported;
    for (int day = 1; day <= 70; ++day)
        imported << newEvent(QStringLiteral("Holiday %1").arg(day), CalendarDate(2008, 3, 1).dateByAddingDays(day));
    document.setEventList(list.get());
    document.eventList()->addEvents(imported);
    EXPECT_EQ(list->rowCount(), 5 + 70);
    EXPECT_EQ(document.selectedEvents(), imported);
    EXPECT_LT(list->rowOfEvent(dynamic_cast<Event *>(imported[1])), list->rowOfEvent(dynamic_cast<Event *>(imported[9])));
}

TEST_F(EventListTest, SelectionNoticesGoToTheGridsButNotDuringUndo)
{
    QStringList notices;
    const auto record = [&notices](const char *kind) {
        return [&notices, kind](const Notification &notification) {
            QStringList titles;
            for (const QVariant &address : notification.userInfo().value(EventSelectionChangeEvents).toList())
                titles << reinterpret_cast<const Event *>(address.value<quintptr>())->title();
            notices << QStringLiteral("%1 %2").arg(QLatin1String(kind), titles.join(QLatin1Char(',')));
        };
    };
    const NotificationObserver selected =
        NotificationCenter::defaultCenter().addObserver(EventSelectedNotification, nullptr, record("selected"));
    const NotificationObserver unselected =
        NotificationCenter::defaultCenter().addObserver(EventUnselectedNotification, nullptr, record("unselected"));

    document.setSelectedEvents({lunch});
    document.setSelectedEvents({walk});
    document.setSelectedEvents({walk, lunch, choir});
    document.setSelectedEvents({});
    EXPECT_EQ(notices, (QStringList{QStringLiteral("selected Lunch 10"), QStringLiteral("selected walk"),
                                    QStringLiteral("unselected Lunch 10"), QStringLiteral("selected Lunch 10,Choir"),
                                    QStringLiteral("unselected walk,Lunch 10,Choir")}))
        << "one notice for all that came, one for all that went";
    EXPECT_FALSE(undo()->canUndo()) << "selecting is no undo step";

    list->remove();
    EventLoopTurn::finish();
    notices.clear();
    undo()->undo();
    EventLoopTurn::finish();
    EXPECT_TRUE(notices.isEmpty()) << notices.join(QLatin1Char(',')).toStdString();
}

// The grids learn of a change of the calendar-wide selection from one notice
// however many events it names: a grid draws again when it shows one of
// them, wherever that one is among the rest, and lets go of those the
// document unselected.
TEST_F(EventListTest, AGridFollowsTheSelectionOfManyEventsFromOneNotice)
{
    Grid *grid = addTurnedNoteAndMonthGrid();
    settle();
    // As its last drawing left it: of the three, only the walk drawn.
    grid->displayRecord().addDisplayedEvent(walk);
    int redraws = 0;
    const NotificationObserver drawn = NotificationCenter::defaultCenter().addObserver(
        DisplayItemNeedsDisplayNotification, grid, [&redraws](const Notification &) { ++redraws; });

    document.setSelectedEvents({lunch, choir});
    EventLoopTurn::finish();
    EXPECT_EQ(redraws, 0) << "none of them drawn on the grid";

    document.setSelectedEvents({lunch, choir, walk});
    EventLoopTurn::finish();
    EXPECT_EQ(redraws, 1) << "the walk, named last, is drawn";

    grid->setGridSelectedEvents({walk, lunch});
    redraws = 0;
    document.setSelectedEvents({});
    EventLoopTurn::finish();
    EXPECT_FALSE(grid->eventSelection().isSelected(walk));
    EXPECT_FALSE(grid->eventSelection().isSelected(lunch));
    EXPECT_EQ(redraws, 1);
}

// An import makes thousands of events, and its undo and redo take them all
// away and back: row by row, each would move the rows and the selection of
// all the others.
TEST_F(EventListTest, ManyEventsJoinAndLeaveTogetherAtTheEndOfTheTurnNotRowByRow)
{
    QSignalSpy inserted(list.get(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(list.get(), &QAbstractItemModel::rowsRemoved);
    QList<CalendarEvent *> made;
    {
        const NestingCounter::Scope importing(list->takingEventsTogether());
        for (int day = 1; day <= 3; ++day) {
            auto *event = context()->insertNewObject<CalendarEvent>(QStringLiteral("CalendarEvent"));
            event->setupAfterInsert();
            calendar->addEventsObject(event);
            event->setStartDate(CalendarDate(2008, 4, day));
            made << event;
        }
        EXPECT_EQ(list->rowOfEvent(made.first()), -1);
    }
    EventLoopTurn::finish();
    for (CalendarEvent *event : made)
        EXPECT_GE(list->rowOfEvent(event), 0);
    ASSERT_TRUE(undo()->canUndo());

    undo()->undo();
    // The event loop itself ends the turn.
    QTRY_COMPARE(list->rowOfEvent(made.first()), -1);
    EXPECT_EQ(list->rowCount(), 5);
    undo()->redo();
    EventLoopTurn::finish();
    for (CalendarEvent *event : made)
        EXPECT_GE(list->rowOfEvent(event), 0);
    EXPECT_EQ(inserted.size(), 0);
    EXPECT_EQ(removed.size(), 0);
}

// Events that come together are watched only once the list takes them in:
// one that came and went in the same turn is never listed, and one that
// stayed re-sorts the list when it changes later.
TEST_F(EventListTest, EventsThatCameTogetherAreWatchedOnceTheyAreIn)
{
    CalendarEvent *kayak = nullptr;
    {
        const NestingCounter::Scope importing(list->takingEventsTogether());
        kayak = arrive(QStringLiteral("Kayak"));
        context()->deleteObject(arrive(QStringLiteral("Kite")));
    }
    EventLoopTurn::finish();
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("Choir/1"), QStringLiteral("Choir/2"), QStringLiteral("Choir/2"),
                                   QStringLiteral("Kayak/1"), QStringLiteral("Lunch 10/1"), QStringLiteral("walk/1")}));

    kayak->setTitle(QStringLiteral("Zodiac"));
    EventLoopTurn::finish();
    EXPECT_EQ(rows().last(), QStringLiteral("Zodiac/1"));
}

// Equals among the events that come together (the same title on the same
// day) are listed in the order they came, as the file had them.
TEST_F(EventListTest, EqualEventsThatComeTogetherAreListedInTheOrderTheyCame)
{
    QList<Event *> made;
    {
        const NestingCounter::Scope importing(list->takingEventsTogether());
        for (int count = 0; count < 40; ++count)
            made << arrive(QStringLiteral("Swim"));
    }
    EventLoopTurn::finish();
    const int first = list->rowOfEvent(made.first());
    ASSERT_GE(first, 0);
    EXPECT_EQ(list->arrangedObjects().mid(first, made.size()), made);
}

// Rows the sort ranks equal keep the document's order whenever the list is
// arranged anew, not the order of the addresses the events were given.
TEST_F(EventListTest, EqualEventsAreListedInTheDocumentsOrderWhenTheListIsArrangedAnew)
{
    QList<Event *> made;
    for (int count = 0; count < 40; ++count)
        made << newEvent(QStringLiteral("Swim"), CalendarDate(2008, 3, 3));
    settle();
    for (const bool sortedByAHeaderClick : {false, true}) {
        SCOPED_TRACE(sortedByAHeaderClick);
        CalendarEventArrayController fresh(document);
        if (sortedByAHeaderClick)
            fresh.sort(CalendarEventArrayController::TitleColumn, Qt::AscendingOrder);
        const int first = fresh.rowOfEvent(made.first());
        ASSERT_GE(first, 0);
        EXPECT_EQ(fresh.arrangedObjects().mid(first, made.size()), made);
    }
}

// An import hands its events over in one go: they take their places among
// the sorted rows, go with the undo and come back in the same places with
// the redo. A listed event changed in the same turn sorts every row again.
TEST_F(EventListTest, EventsThatComeTogetherAreMergedIntoTheRowsInTheirPlaces)
{
    const QStringList before = rows();
    QList<ManagedObject *> made;
    {
        const NestingCounter::Scope importing(list->takingEventsTogether());
        for (const char *title : {"Lunch 9", "Zoo", "Abseil", "lunch 100", "Kayak 12", "Kayak 1b"})
            made << arrive(QString::fromLatin1(title));
    }
    list->addEvents(made);
    const QStringList merged{QStringLiteral("Abseil/1"),   QStringLiteral("Choir/1"),    QStringLiteral("Choir/2"),
                             QStringLiteral("Choir/2"),    QStringLiteral("Kayak 1b/1"), QStringLiteral("Kayak 12/1"),
                             QStringLiteral("Lunch 9/1"),  QStringLiteral("Lunch 10/1"), QStringLiteral("lunch 100/1"),
                             QStringLiteral("walk/1"),     QStringLiteral("Zoo/1")};
    EXPECT_EQ(rows(), merged);
    EXPECT_EQ(document.selectedEvents(), made);
    EventLoopTurn::finish();
    EXPECT_EQ(rows(), merged);

    undo()->undo();
    EventLoopTurn::finish();
    EXPECT_EQ(rows(), before);
    undo()->redo();
    EventLoopTurn::finish();
    EXPECT_EQ(rows(), merged);

    {
        const NestingCounter::Scope importing(list->takingEventsTogether());
        arrive(QStringLiteral("Yak"));
        walk->setTitle(QStringLiteral("Bike"));
    }
    EventLoopTurn::finish();
    EXPECT_EQ(rows().mid(0, 3), (QStringList{QStringLiteral("Abseil/1"), QStringLiteral("Bike/1"), QStringLiteral("Choir/1")}));
    EXPECT_EQ(rows().mid(10), (QStringList{QStringLiteral("Yak/1"), QStringLiteral("Zoo/1")}));
}
