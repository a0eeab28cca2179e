/*
 * Checks how a ManagedObjectModel is read from XML and what its entity descriptions promise. One
 * test looks at inheritance between entities, one feeds in small broken models and expects each to
 * be refused with a fitting message, and one loads the program's own model and looks up its
 * entities. Apart from the program's model they touch no state shared between them.
 */
#include "platform/store/ManagedObjectModel.h"
#include "tests/platform/store/StoreTestModel.h"

#include <gtest/gtest.h>

TEST(ManagedObjectModelTest, SubentitiesInheritPropertiesInTheParentsSlots)
{
    const auto model = storeTestModel();
    const EntityDescription *item = model->entity(QStringLiteral("Item"));
    const EntityDescription *very = model->entity(QStringLiteral("VerySpecialItem"));
    // Stops the test here if either entity is missing, since the lines below go through both
    // pointers.
    ASSERT_TRUE(item && very);
    EXPECT_TRUE(very->isKindOfEntity(item));
    EXPECT_FALSE(item->isKindOfEntity(very));
    // Compares pointers, not contents: the sub-entity hands out the very description its ancestor
    // has. An attribute's slot is therefore the same in both.
    EXPECT_EQ(very->attribute(QStringLiteral("rank")), item->attribute(QStringLiteral("rank")));
    EXPECT_EQ(very->relationship(QStringLiteral("tags")), item->relationship(QStringLiteral("tags")));
    // Slots count from zero and inherited ones come first, so the first attribute a sub-entity
    // adds gets the number of attributes above it. If Item had three, they would fill slots 0 to 2
    // and extra would get 3.
    EXPECT_EQ(very->attribute(QStringLiteral("extra"))->slot, item->attributes().size());
    EXPECT_EQ(model->entity(QStringLiteral("Owner"))->attribute(QStringLiteral("medium"))->defaultValue, QVariant(qint32(-1)));
}

TEST(ManagedObjectModelTest, RefusesInconsistentDescriptions)
{
    struct Case
    {
        const char *xml;
        // A part of the expected message, which may say more around it.
        const char *complaint;
    };
    // Each model breaks one rule and is otherwise as small as possible, so the message shows which
    // rule refused it. The default 99999 fails because an int16 ends at 32767. Two entities that
    // name each other as parent must be reported, not followed forever. A cache must be declared
    // in the same entity as its stored attribute: inheriting that attribute from a parent isn't
    // enough. The borrowing cases fail in turn on a different type, a lender without the
    // attribute, a to-many relationship, a borrower without the attribute and a missing
    // relationship.
    const Case cases[] = {
        {R"(<model><entity name="A"><attribute name="x" type="colour"/></entity></model>)", "unknown type"},
        {R"(<model><entity name="A"><attribute name="x" type="int16" default="99999"/></entity></model>)", "bad default"},
        {R"(<model><entity name="A"><attribute name="x" type="variant"/></entity></model>)", "must be transient"},
        {R"(<model><entity name="A" parent="B"/></model>)", "unknown parent"},
        {R"(<model><entity name="A" parent="B"/><entity name="B" parent="A"/></model>)", "own ancestor"},
        {R"(<model><entity name="A"/><entity name="A"/></model>)", "repeated entity"},
        {R"(<model><entity name="A"><relationship name="b" destination="B" inverse="a"/></entity></model>)", "unknown destination"},
        {R"(<model><entity name="A"><relationship name="b" destination="B" inverse="a"/></entity><entity name="B"/></model>)", "no matching inverse"},
        {R"(<model><entity name="A"><attribute name="x" type="bool"/><attribute name="x" type="bool"/></entity></model>)", "repeats property"},
        {R"(<!DOCTYPE model [<!ENTITY x "y">]><model/>)", "document type"},
        {R"(<model><entity name="A"><attribute name="x" type="data"/><attribute name="y" type="string" cacheOf="x"/></entity></model>)", "must be a transient variant"},
        {R"(<model><entity name="A"><attribute name="y" type="variant" transient="yes" cacheOf="x"/></entity></model>)", "no stored attribute"},
        {R"(<model><entity name="A"><attribute name="x" type="data"/></entity><entity name="B" parent="A"><attribute name="y" type="variant" transient="yes" cacheOf="x"/></entity></model>)", "no stored attribute"},
        // Borrowing: over a to-one relationship, from an attribute of the same name and type.
        {R"(<model><entity name="A"><attribute name="x" type="string"/><relationship name="b" destination="B" inverse="a"/><borrowed attribute="x" from="b"/></entity><entity name="B"><attribute name="x" type="int32"/><relationship name="a" destination="A" inverse="b"/></entity></model>)", "cannot borrow"},
        {R"(<model><entity name="A"><attribute name="x" type="string"/><relationship name="b" destination="B" inverse="a"/><borrowed attribute="x" from="b"/></entity><entity name="B"><relationship name="a" destination="A" inverse="b"/></entity></model>)", "cannot borrow"},
        {R"(<model><entity name="A"><attribute name="x" type="string"/><relationship name="b" destination="B" inverse="a" toMany="yes"/><borrowed attribute="x" from="b"/></entity><entity name="B"><attribute name="x" type="string"/><relationship name="a" destination="A" inverse="b"/></entity></model>)", "cannot borrow"},
        {R"(<model><entity name="A"><relationship name="b" destination="B" inverse="a"/><borrowed attribute="x" from="b"/></entity><entity name="B"><attribute name="x" type="string"/><relationship name="a" destination="A" inverse="b"/></entity></model>)", "cannot borrow"},
        {R"(<model><entity name="A"><attribute name="x" type="string"/><borrowed attribute="x" from="b"/></entity></model>)", "cannot borrow"},
        // Working out: a stored attribute, neither borrowed nor worked out already.
        {R"(<model><entity name="A"><workedOut attribute="x"/></entity></model>)", "cannot work out"},
        {R"(<model><entity name="A"><attribute name="x" type="string" transient="yes"/><workedOut attribute="x"/></entity></model>)", "cannot work out"},
        {R"(<model><entity name="A"><attribute name="x" type="string"/><workedOut attribute="x"/><workedOut attribute="x"/></entity></model>)", "cannot work out"},
        {R"(<model><entity name="A"><attribute name="x" type="string"/><relationship name="b" destination="B" inverse="a"/><borrowed attribute="x" from="b"/><workedOut attribute="x"/></entity><entity name="B"><attribute name="x" type="string"/><relationship name="a" destination="A" inverse="b"/></entity></model>)", "cannot work out"},
    };
    for (const Case &c : cases) {
        // New for each case, so a message from the case before can't satisfy the check.
        QString error;
        EXPECT_FALSE(ManagedObjectModel::fromXml(c.xml, &error)) << c.xml;
        // Checks the reason too. Refusal alone would also pass if a model failed for some other
        // mistake in its XML.
        EXPECT_TRUE(error.contains(QLatin1StringView(c.complaint))) << qPrintable(error);
    }
}

TEST(ManagedObjectModelTest, ProgramModelLoadsWithTheCalendarEntities)
{
    // Loads the model the program itself uses instead of the test model, so an error in its
    // description shows up here.
    const auto model = ManagedObjectModel::shared();
    // A name the model lacks is reported with the name itself, and the loop goes on to the rest.
    for (const char *name : {"Calendar", "MonthName", "WeekDayName", "Event", "CalendarEvent", "RecurringEvent",
                             "DetachedEvent", "EventDisplayLocation", "Recurrence", "CalendarImage", "DisplayStyle",
                             "CalendarLayout", "LayoutIntervalPage", "DisplayItem"})
        EXPECT_TRUE(model->entity(QString::fromLatin1(name))) << name;
    EXPECT_TRUE(model->entity(QStringLiteral("DetachedEvent"))->isKindOfEntity(model->entity(QStringLiteral("Event"))));
}
