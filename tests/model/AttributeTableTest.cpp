#include "model/ArchivedAttribute.h"
#include "model/Attribute.h"
#include "model/AttributeTable.h"
#include "model/ComputedAttribute.h"
#include "model/EntityClassRegistration.h"
#include "platform/store/ManagedObjectModel.h"

#include <QColor>

#include <gtest/gtest.h>

namespace {

const EntityDescription &sampleEntity()
{
    static const auto model = [] {
        QString error;
        auto loaded = ManagedObjectModel::fromXml(R"(<model version="1">
  <entity name="Sample">
    <attribute name="title" type="string"/>
    <attribute name="size" type="float" default="2"/>
    <attribute name="colorData" type="data"/>
    <attribute name="color" type="variant" transient="yes" cacheOf="colorData"/>
    <attribute name="plainData" type="data"/>
    <attribute name="look" type="variant" transient="yes"/>
    <attribute name="start" type="date" transient="yes"/>
  </entity>
</model>)", &error);
        EXPECT_TRUE(loaded) << qPrintable(error);
        return loaded;
    }();
    return *model->entity(QStringLiteral("Sample"));
}

class Sample : public OVManagedObject
{
public:
    void setTitle(const QString &) {}
    void setSize(float) {}
    void setColor(const QColor &) {}
    void setStart(const CalendarDate &) {}
};

struct FittingTable : AttributeTable
{
    using enum AttributeUse;
    Attribute<Sample, float> size{this, "size", &Sample::setSize, "SizeActionName", Copied | Appearance};
    Attribute<Sample, QString> title{this, "title", &Sample::setTitle, nullptr, Copied};
    ArchivedAttribute<Sample, QColor> color{this, "color", "colorData", &Sample::setColor, "ColorActionName",
                                            Appearance | Observable};
    Attribute<Sample, QByteArray> plainData{this, "plainData"};
    ComputedAttribute<Sample, CalendarDate> start{this, "start", &Sample::setStart, nullptr, Observable};
    ComputedAttribute<Sample, QString> heading{this, "heading", &Sample::setTitle, nullptr};
};

struct MistakenTable : AttributeTable
{
    Attribute<Sample, QString> titel{this, "titel"};
    Attribute<Sample, int> size{this, "size"};
    Attribute<Sample, QString> title{this, "title"};
    ComputedAttribute<Sample, QString> titleAgain{this, "title", &Sample::setTitle, nullptr};
    ArchivedAttribute<Sample, QColor> look{this, "look", "plainData"};
};

} // namespace

TEST(AttributeTableTest, KeyListsFollowTheRowsInTheirOrder)
{
    const FittingTable table;
    EXPECT_TRUE(table.problemsWith(sampleEntity()).isEmpty()) << qPrintable(table.problemsWith(sampleEntity()).join('\n'));
    EXPECT_EQ(table.copyKeys(), (QStringList{QStringLiteral("size"), QStringLiteral("title")}));
    EXPECT_EQ(table.appearanceKeys(), (QStringList{QStringLiteral("size"), QStringLiteral("colorData")}))
        << "dictionaries carry the archive";
    EXPECT_EQ(table.observableKeys(), (QStringList{QStringLiteral("color"), QStringLiteral("start")}))
        << "observers see the decoded value";
    EXPECT_EQ(table.row(QStringLiteral("colorData")), &table.color);
    EXPECT_EQ(table.row(QStringLiteral("color")), &table.color);
    EXPECT_EQ(table.color.copyKind(), CopyKeyKind::ColorData);
    EXPECT_STREQ(table.size.undoActionName(), "SizeActionName");
}

// A table that does not fit the model must never reach a document: each
// mistake is named, so registration can stop the program with all of them.
TEST(AttributeTableTest, EveryMisfitWithTheModelIsReported)
{
    const MistakenTable table;
    const QString problems = table.problemsWith(sampleEntity()).join(QLatin1Char('\n'));
    for (const char *expected : {
             "no attribute \"titel\"",            // a mistyped key
             "Sample.size is of type float",      // a value the attribute cannot hold
             "\"title\" has more than one row",   // a key declared twice
             "Sample.look must be declared the cache of plainData",
             "Sample.title is stored in the model, but the row computes it",
             "Sample.colorData of the model has no row",
         })
        EXPECT_TRUE(problems.contains(QLatin1StringView(expected))) << expected << "\nin:\n" << qPrintable(problems);
}

TEST(AttributeTableTest, RegisteringAClassWhoseTableMisfitsStopsTheProgram)
{
    struct MisspeltEventTable : AttributeTable
    {
        Attribute<Sample, float> height{this, "heigth"};
    };
    const MisspeltEventTable table;
    EXPECT_DEATH(checkAttributeTable(table, QStringLiteral("Event")), "no attribute \"heigth\"");
}
