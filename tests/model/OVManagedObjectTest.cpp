#include "model/Attribute.h"
#include "model/AttributeTable.h"
#include "model/Calendar.h"
#include "model/IntervalName.h"
#include "model/OVManagedObject.h"
#include "model/OVManagedObjectContext.h"
#include "platform/runloop/EventLoopTurn.h"
#include "platform/store/ManagedObjectClassRegistry.h"
#include "platform/undo/UndoManager.h"

#include <gtest/gtest.h>

namespace {

// An entity class with one undoable setter, as the model's entities write them.
class NotedEvent : public OVManagedObject
{
public:
    struct Attributes : AttributeTable
    {
        Attribute<NotedEvent, QString> note{this, "note", &NotedEvent::setNote, "EventEditNoteActionName"};
    };
    static const Attributes &keys()
    {
        static const Attributes table;
        return table;
    }

    void setNote(const QString &note) { setUndoably(keys().note, note); }
};

class OVManagedObjectTest : public ::testing::Test
{
protected:
    OVManagedObjectTest()
    {
        context.setUndoManager(&undo);
        context.setUpTempItemContext();
    }
    ~OVManagedObjectTest() override { EventLoopTurn::finish(); }

    NotedEvent *newEvent()
    {
        NotedEvent *event = nullptr;
        {
            const ManagedObjectClassRegistry::ScopedRegistration noted(
                QStringLiteral("CalendarEvent"), ManagedObjectClassRegistry::factoryOf<NotedEvent>());
            event = context.insertNewObject<NotedEvent>(QStringLiteral("CalendarEvent"));
        }
        EventLoopTurn::finish();
        undo.removeAllActions();
        return event;
    }

    UndoManager undo;
    OVManagedObjectContext context;
};

} // namespace

TEST_F(OVManagedObjectTest, CountersNestAndNeverGoBelowZero)
{
    auto *image = context.insertNewObject<OVManagedObject>(QStringLiteral("CalendarImage"));
    ASSERT_TRUE(image);
    image->suppressCustomUndoReg();
    image->suppressCustomUndoReg();
    image->unsuppressCustomUndoReg();
    EXPECT_TRUE(image->customUndoRegSuppressed());
    for (int i = 0; i < 3; ++i)
        image->unsuppressCustomUndoReg();
    EXPECT_FALSE(image->customUndoRegSuppressed());
    image->suppressCustomUndoReg();
    EXPECT_TRUE(image->customUndoRegSuppressed()) << "one suppress counts again after over-unsuppressing";

    image->unsuppressCustomUndoActionNames();
    image->suppressCustomUndoActionNames();
    EXPECT_TRUE(image->customUndoNameRegSuppressed());
    image->unsuppressCustomUndoActionNames();
    EXPECT_FALSE(image->customUndoNameRegSuppressed());
}

TEST_F(OVManagedObjectTest, UndoableSetterMakesOneNamedStepAndUndoesExactly)
{
    NotedEvent *event = newEvent();
    event->setNote(QStringLiteral("first"));
    EventLoopTurn::finish();
    event->setNote(QStringLiteral("second"));
    EventLoopTurn::finish();
    EXPECT_EQ(undo.undoActionName(), QStringLiteral("Edit Event Note"));

    bool nameSuppressedWhileUndoing = false;
    KeyObservation watch = event->observeKey(QStringLiteral("note"), [&](const KeyChange &) {
        nameSuppressedWhileUndoing = event->customUndoNameRegSuppressed();
    });
    undo.undo();
    EXPECT_TRUE(nameSuppressedWhileUndoing);
    EXPECT_EQ(event->valueForKey(QStringLiteral("note")), QVariant(QStringLiteral("first")));
    undo.undo();
    EXPECT_FALSE(event->valueForKey(QStringLiteral("note")).isValid());
    EXPECT_FALSE(undo.canUndo()) << "change tracking added no step of its own";
    undo.redo();
    EXPECT_EQ(event->valueForKey(QStringLiteral("note")), QVariant(QStringLiteral("first")));
}

TEST_F(OVManagedObjectTest, SuppressedRegistrationLeavesTheChangeToChangeTracking)
{
    NotedEvent *event = newEvent();
    event->suppressCustomUndoReg();
    event->setNote(QStringLiteral("tracked"));
    event->unsuppressCustomUndoReg();
    EventLoopTurn::finish();
    EXPECT_TRUE(undo.undoActionName().isEmpty());
    undo.undo();
    EXPECT_FALSE(event->valueForKey(QStringLiteral("note")).isValid());
}

TEST_F(OVManagedObjectTest, RootCalendarNeedsExactlyOneCalendar)
{
    EXPECT_EQ(context.rootCalendar(), nullptr);
    auto *calendar = context.insertNewObject<Calendar>(QStringLiteral("Calendar"));
    ASSERT_TRUE(calendar);
    EXPECT_EQ(context.rootCalendar(), calendar) << "an empty answer is not cached";
    context.insertNewObject(QStringLiteral("Calendar"));
    EXPECT_EQ(context.fetchRootCalendar(), nullptr);
    EXPECT_EQ(context.rootCalendar(), calendar) << "cached once found";
}

TEST_F(OVManagedObjectTest, ScratchContextHasNoUndoAndItsObjectsNeverReachTheDocument)
{
    ManagedObjectContext *scratch = context.tempItemContext();
    ASSERT_TRUE(scratch);
    EXPECT_EQ(scratch->undoManager(), nullptr);
    ManagedObject *style = scratch->insertNewObject(QStringLiteral("DisplayStyle"));
    ASSERT_TRUE(dynamic_cast<OVManagedObject *>(style)) << "made with the model's classes";
    ManagedObject *event = context.insertNewObject(QStringLiteral("CalendarEvent"));
    event->setObjectForKey(style, QStringLiteral("displayStyle"));
    EXPECT_EQ(event->objectForKey(QStringLiteral("displayStyle")), nullptr);
    context.destroyTempItemContext();
    EXPECT_EQ(context.tempItemContext(), nullptr);
}

// A look-up that switches registration off and on around its fetch, as the
// calendar's look-up by import identifier does, must not swallow what was
// edited before it in the same turn.
TEST_F(OVManagedObjectTest, SwitchingRegistrationOffAndOnKeepsAnEarlierEditOfTheTurn)
{
    auto *calendar = context.insertNewObject<Calendar>(QStringLiteral("Calendar"));
    EventLoopTurn::finish();
    undo.removeAllActions();
    calendar->setWeekStartDay(1);
    EXPECT_EQ(calendar->eventWithSyncServicesID(QStringLiteral("none")), nullptr);
    EventLoopTurn::finish();
    ASSERT_TRUE(undo.canUndo());
    undo.undo();
    EXPECT_EQ(calendar->weekStartDay(), 0);
}

TEST_F(OVManagedObjectTest, ASetterRunWhileRegistrationIsOffRenamesNoOlderStep)
{
    auto *calendar = context.insertNewObject<Calendar>(QStringLiteral("Calendar"));
    auto *month = context.insertNewObject<IntervalName>(QStringLiteral("MonthName"));
    ASSERT_TRUE(month);
    month->setCalendar(calendar);
    EventLoopTurn::finish();
    undo.removeAllActions();
    calendar->setStartDate(calendar->startDate().dateByAddingMonths(-1));
    EventLoopTurn::finish();
    ASSERT_EQ(undo.undoActionName(), QStringLiteral("Change Start Date"));

    month->disableUndo();
    month->setName(QStringLiteral("Brumaire"));
    month->enableUndo();
    EventLoopTurn::finish();
    EXPECT_EQ(undo.undoActionName(), QStringLiteral("Change Start Date"));
}
