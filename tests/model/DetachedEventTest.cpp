/*
 * Checks how the look of new events is derived from one colour setting, applied to a style,
 * undone, copied and saved. A table test covers the tint arithmetic alone; the fixture tests then
 * work on live objects in a shared context. The look tests store the colour before making an
 * event, let the pending work finish, keep the style's dictionary as a reference and compare later
 * states with it. The order matters: a reference taken too early, or an undo called before the
 * turn has finished, would compare the wrong states.
 */
#include "EventTestFixture.h"

#include "model/DetachedEvent.h"
#include "model/CalendarImage.h"
#include "model/DisplayStyle.h"
#include "model/EventFactoryLook.h"
#include "platform/settings/UserSettings.h"
#include "support/ScopedUserSetting.h"

#include <QTemporaryDir>

namespace {

struct HsvF
{
    float hue, saturation, value;
};

HsvF hsvOf(const QColor &color)
{
    HsvF hsv{};
    color.getHsvF(&hsv.hue, &hsv.saturation, &hsv.value);
    return hsv;
}

void expectHsv(const QColor &color, HsvF expected, const char *what)
{
    const HsvF actual = hsvOf(color);
    // One step of an 8-bit channel, so that rounding inside QColor does not count as a difference.
    const float tolerance = 1.0f / 255;
    // A grey has no hue, and QColor reports -1 for it, so the hue is compared only where some
    // saturation is expected. The second row's start, with saturation 0.0, therefore never checks
    // its 0.1 hue.
    if (expected.saturation > 0) {
        EXPECT_NEAR(actual.hue, expected.hue, tolerance) << what;
    }
    EXPECT_NEAR(actual.saturation, expected.saturation, tolerance) << what;
    EXPECT_NEAR(actual.value, expected.value, tolerance) << what;
}


TEST(EventFactoryLookTest, TintsFollowTheNewEventsColour)
{
    struct Case
    {
        HsvF color;
        HsvF fill;
        HsvF fillEnd;
    };
    // The rows follow fixed steps: the start loses 0.24 saturation and gains 0.3 brightness, the
    // end gains 0.2 saturation and loses 0.045 brightness. So 0.5 and 0.6 give 0.26 and 0.9, then
    // 0.7 and 0.555. A brightness of 0.02 stops at 0.0 instead of going negative. The near-grey
    // row breaks the pattern on purpose: 0.03 ends at 0.0, not at 0.23, which would show a tint
    // nobody chose.
    const Case cases[] = {
        // Paler and brighter at the start, deeper and a little darker at the end.
        {{0.6f, 0.5f, 0.6f}, {0.6f, 0.26f, 0.9f}, {0.6f, 0.7f, 0.555f}},
        // Both clamped: saturation not below 0 nor above 1, brightness not above 1.
        {{0.1f, 0.2f, 0.8f}, {0.1f, 0.0f, 1.0f}, {0.1f, 0.4f, 0.755f}},
        {{0.3f, 0.9f, 0.02f}, {0.3f, 0.66f, 0.32f}, {0.3f, 1.0f, 0.0f}},
        // Nearly grey: the deep end stays grey.
        {{0.5f, 0.03f, 0.5f}, {0.5f, 0.0f, 0.8f}, {0.5f, 0.0f, 0.455f}},
        {{0.0f, 0.0f, 0.3f}, {0.0f, 0.0f, 0.6f}, {0.0f, 0.0f, 0.255f}},
    };
    for (const Case &c : cases) {
        const QColor color = QColor::fromHsvF(c.color.hue, c.color.saturation, c.color.value);
        const EventFactoryLook look = EventFactoryLook::fromColor(color);
        expectHsv(look.fillColor, c.fill, "fill");
        expectHsv(look.fillEndColor, c.fillEnd, "fill end");
        // The frame takes the colour as given, so it is compared exactly, without the tolerance.
        EXPECT_EQ(look.frameColor, color);
    }
}

class DetachedEventTest : public EventTest
{
protected:
    // The setup call belongs to the making: the tests below rely on the display style the event
    // has after it.
    DetachedEvent *insertDetached()
    {
        auto *detached = context.insertNewObject<DetachedEvent>(QStringLiteral("DetachedEvent"));
        detached->setupAfterInsert();
        return detached;
    }
};

TEST_F(DetachedEventTest, FactoryLookStylesItsOwnDisplayStyleAndUndoesInOneStep)
{
    const ScopedUserSetting newEventsColor(OVNewEventsColor);
    UserSettings::standard().setColor(QColor::fromHsvF(0.6f, 0.5f, 0.6f), OVNewEventsColor);
    DetachedEvent *detached = insertDetached();
    ASSERT_NE(detached->displayStyle(), nullptr);
    settle();
    DisplayStyle *style = detached->displayStyle();
    // Taken after settling, so that it describes the finished event; the single undo below has to
    // bring back exactly this map.
    const QVariantMap before = style->dictionaryRepresentation();

    detached->setFactoryAppearance();
    // The step has to be closed before the history is asked about it or undone.
    EventLoopTurn::finish();
    EXPECT_EQ(style->fillMode(), DisplayStyle::GradientFill);
    EXPECT_EQ(style->shape(), 1);
    EXPECT_FLOAT_EQ(style->shapeParam1(), 0.08f);
    EXPECT_FLOAT_EQ(style->frameThickness(), 1.0f);
    EXPECT_EQ(style->frameColor(), QColor::fromHsvF(0.6f, 0.5f, 0.6f));
    expectHsv(style->fillColor(), {0.6f, 0.26f, 0.9f}, "fill");
    EXPECT_TRUE(detached->shadowEnabled());

    // The style keeps recording its steps, under no names of their own.
    ASSERT_TRUE(undoManager.canUndo());
    EXPECT_TRUE(undoManager.undoActionName().isEmpty());
    undoManager.undo();
    EXPECT_EQ(style->dictionaryRepresentation(), before);
    // The shadow belongs to the event and not to the style, so this shows that the one undo
    // covered both objects.
    EXPECT_FALSE(detached->shadowEnabled());
}

// A new event's style is given its look as it is made, without the setters;
// restoring the factory look must find nothing to change, and a style that
// was changed must get exactly the same values back, undoably.
TEST_F(DetachedEventTest, ANewEventStartsInTheFactoryLookThatRestoringGivesBack)
{
    const ScopedUserSetting newEventsColor(OVNewEventsColor);
    // The second colour shows that the look follows the setting's present value and is not kept
    // from the first round.
    for (const QColor &color : {QColor::fromHsvF(0.6f, 0.5f, 0.6f), QColor(Qt::darkGreen)}) {
        SCOPED_TRACE(color.name().toStdString());
        UserSettings::standard().setColor(color, OVNewEventsColor);
        auto *event = context.insertNewObject<CalendarEvent>(QStringLiteral("CalendarEvent"));
        event->setupAfterInsert();
        event->setupAppearanceAfterInsert();
        settle();
        DisplayStyle *style = event->displayStyle();
        ASSERT_NE(style, nullptr);
        const QVariantMap made = style->dictionaryRepresentation();
        EXPECT_EQ(style->frameColor(), color);
        // The expected fill comes from the same derivation that the table test checks with plain
        // numbers, so here only its use is in question.
        EXPECT_EQ(style->fillColor(), EventFactoryLook::fromColor(color).fillColor);

        event->setFactoryAppearance();
        EventLoopTurn::finish();
        EXPECT_EQ(style->dictionaryRepresentation(), made);

        style->setFillColor(Qt::red);
        // A colour and a shape are changed together, so restoring has to bring back more than the
        // colours.
        style->setShape(0);
        // Separates these two changes from the restoring that follows; otherwise the undo below
        // could go back past the changed state.
        settle();
        const QVariantMap changed = style->dictionaryRepresentation();
        event->setFactoryAppearance();
        EventLoopTurn::finish();
        EXPECT_EQ(style->dictionaryRepresentation(), made);
        undoManager.undo();
        EXPECT_EQ(style->dictionaryRepresentation(), changed);
    }
}

// New events' styles start with the same values, shared until one changes:
// a change of one style, and its undo, must leave every other as it was
// made, in the session and once saved and opened again; a new look after a
// change of the setting starts afresh.
TEST_F(DetachedEventTest, NewStylesStartAlikeAndAChangeOfOneLeavesTheOthers)
{
    const ScopedUserSetting newEventsColor(OVNewEventsColor);
    const QColor first = QColor::fromHsvF(0.6f, 0.5f, 0.6f);
    const QColor second(Qt::darkGreen);
    // Runs both setup calls in the order a new event needs them: first the event itself, then its
    // appearance, which reads the colour setting of that moment.
    const auto makeEvent = [this] {
        auto *event = context.insertNewObject<CalendarEvent>(QStringLiteral("CalendarEvent"));
        event->setupAfterInsert();
        event->setupAppearanceAfterInsert();
        return event;
    };
    UserSettings::standard().setColor(first, OVNewEventsColor);
    const QList<CalendarEvent *> made{makeEvent(), makeEvent(), makeEvent()};
    // Changed only after three events exist. They must keep the first colour, while the next event
    // takes the second.
    UserSettings::standard().setColor(second, OVNewEventsColor);
    CalendarEvent *afterTheSetting = makeEvent();
    settle();
    // The middle event serves as the reference, because the first one is about to be recoloured.
    const QVariantMap look = made[1]->displayStyle()->dictionaryRepresentation();
    EXPECT_EQ(made[2]->displayStyle()->dictionaryRepresentation(), look);
    EXPECT_EQ(afterTheSetting->displayStyle()->frameColor(), second);

    made[0]->displayStyle()->setFillColor(Qt::red);
    // Puts the red fill behind the history, so that the undo below takes back the blue text of the
    // other style and nothing else.
    settle();
    made[1]->displayStyle()->setTextColor(Qt::blue);
    EventLoopTurn::finish();
    EXPECT_EQ(made[1]->displayStyle()->textColor(), QColor(Qt::blue));
    undoManager.undo();
    EXPECT_EQ(made[1]->displayStyle()->dictionaryRepresentation(), look);
    EXPECT_EQ(made[0]->displayStyle()->fillColor(), QColor(Qt::red));
    EXPECT_EQ(made[2]->displayStyle()->dictionaryRepresentation(), look);
    EXPECT_EQ(made[2]->displayStyle()->frameColor(), first);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("calendar.xml"));
    QString error;
    ASSERT_TRUE(context.save(path, &error)) << qPrintable(error);
    // A second context reads the file, so the values checked below come from what was saved and
    // not from the session's objects.
    OVManagedObjectContext reopened;
    ASSERT_TRUE(reopened.load(path, &error)) << qPrintable(error);
    // Finds the saved counterpart of a session style by its URI. The cast yields null both for an
    // object that is missing and for one of another class.
    const auto styleOf = [&reopened](const CalendarEvent *event) {
        return dynamic_cast<DisplayStyle *>(reopened.objectWithURI(event->displayStyle()->objectURI()));
    };
    // Stops here if a lookup failed, since the lines below dereference the results.
    ASSERT_TRUE(styleOf(made[0]) && styleOf(made[2]) && styleOf(afterTheSetting));
    EXPECT_EQ(styleOf(made[0])->fillColor(), QColor(Qt::red));
    EXPECT_EQ(styleOf(made[2])->dictionaryRepresentation(), look);
    EXPECT_EQ(styleOf(afterTheSetting)->frameColor(), second);
}

TEST_F(DetachedEventTest, DictionaryFormCarriesItsStyleAndNoRule)
{
    DetachedEvent *source = insertDetached();
    source->setTitle(QStringLiteral("Moved lesson"));
    source->displayStyle()->setFillColor(QColor(Qt::green));
    // Taken after the title and fill were changed, so the copy made from it can be told from a
    // fresh event.
    const QVariantMap dictionary = source->dictionaryRepresentation();
    EXPECT_EQ(dictionary.value(QStringLiteral("entityName")).toString(), QStringLiteral("DetachedEvent"));
    const QVariantMap relationships = dictionary.value(QStringLiteral("relationships")).toMap();
    // Comparing the whole key list, instead of looking for one key, also proves that no recurrence
    // rule and no empty picture entry is carried.
    EXPECT_EQ(relationships.keys(), QStringList{QStringLiteral("displayStyle")});

    const QVariantMap appearance = source->defaultAppearanceDictionary();
    EXPECT_EQ(appearance.value(QStringLiteral("relationships")).toMap().keys(), QStringList{QStringLiteral("displayStyle")});

    // A pasted copy gets a style of its own with the same look, and is live.
    Event *copy = Event::insertFromDictionaryRepresentation(dictionary, &context);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->type(), Event::DetachedEventType);
    ASSERT_NE(copy->displayStyle(), nullptr);
    // The pointers must differ: with a shared style, recolouring the copy would recolour its
    // source.
    EXPECT_NE(copy->displayStyle(), source->displayStyle());
    EXPECT_EQ(copy->displayStyle()->fillColor(), QColor(Qt::green));
    EXPECT_EQ(copy->title(), QStringLiteral("Moved lesson"));
    EXPECT_TRUE(copy->userVerifyBeforeChanges());

    // A picture entry gives the copy a picture of its own.
    QVariantMap withPicture = dictionary;
    // Nested maps are values, so the inner one is copied, extended and then put back into the
    // outer one; changing it alone would leave the outer map as it was.
    QVariantMap pictured = relationships;
    pictured.insert(QStringLiteral("eventImage"),
                    QVariantMap{{QStringLiteral("entityName"), QStringLiteral("CalendarImage")},
                                {QStringLiteral("internal"), QVariantMap{{QStringLiteral("imageMode"), 3},
                                                                         {QStringLiteral("alpha"), 0.5}}}});
    withPicture.insert(QStringLiteral("relationships"), pictured);
    ASSERT_TRUE(copy->setFromDictionaryRepresentation(withPicture));
    // The cast checks that the general image accessor really returns a calendar image before its
    // mode and alpha are read.
    auto *picture = dynamic_cast<CalendarImage *>(copy->image());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->imageMode(), CalendarImage::FreeMode) << "an event's picture is always placed freely";
    // The half alpha shows that the entry's values were read, even though the placement is decided
    // by the event.
    EXPECT_FLOAT_EQ(picture->alpha(), 0.5f);
    EXPECT_TRUE(copy->dictionaryRepresentation().value(QStringLiteral("relationships")).toMap().contains(
        QStringLiteral("eventImage")));

    // A detached event takes no recurrence: the call is accepted, but the value read back stays
    // invalid.
    copy->setRecurrenceValues(QVariantMap{{QStringLiteral("frequency"), QStringLiteral("daily")}});
    EXPECT_FALSE(copy->recurrenceValues().isValid());
}

} // namespace
