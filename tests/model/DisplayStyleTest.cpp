/*
 * Exercises one display style through its setters, its dictionary form, its step names and its
 * temporary state. The fixture makes the style in a context with an undo manager and clears the
 * history, so each test starts with nothing to undo. A test typically changes the style, finishes
 * the event loop turn and then looks at the history or at a text snapshot of the stored and
 * decoded values. Preparing changes must be settled before the change under test, or they would
 * end up in the same step.
 */
#include "model/CalendarImage.h"
#include "model/DisplayStyle.h"
#include "model/ModelClasses.h"
#include "model/OVManagedObjectContext.h"
#include "model/UndoActionNames.h"
#include "platform/archive/Archive.h"
#include "platform/runloop/EventLoopTurn.h"
#include "platform/undo/UndoManager.h"
#include "support/LogCapture.h"
#include "support/OneUndoStep.h"
#include "support/StoredValues.h"

#include <QFont>
#include <gtest/gtest.h>

#include <functional>

namespace {

// A new style of a document, with its making behind it in the history.
class DisplayStyleTest : public ::testing::Test
{
protected:
    // The model classes are registered before an object is made by entity name, and the undo
    // manager is attached before the insertion, so that settling can drop the insertion's own
    // step.
    DisplayStyleTest()
    {
        registerModelClasses();
        context.setUndoManager(&undoManager);
        style = context.insertNewObject<DisplayStyle>(QStringLiteral("DisplayStyle"));
        settle();
    }
    // Runs before the members are destroyed, so work still pending for this turn meets a living
    // context and undo manager.
    ~DisplayStyleTest() override { EventLoopTurn::finish(); }

    // The order matters: finishing the turn first lets pending changes reach the history, and
    // clearing then removes them. The other way round they could turn up afterwards as a step to
    // undo.
    void settle()
    {
        EventLoopTurn::finish();
        undoManager.removeAllActions();
    }

    // Every stored value, and the colours and font read from them.
    std::string snapshot() const
    {
        QStringList lines = storedValueLines(*style, DisplayStyle::keys());
        // Decoded colours are added because a stored value may be restored while a colour read
        // from it is still the old one. The ARGB form keeps the alpha: a half-transparent blue
        // gives #800000ff, where the plain name would drop the 80.
        for (const QColor &color : {style->fillColor(), style->fillEndColor(), style->frameColor(), style->textColor()})
            lines << color.name(QColor::HexArgb);
        lines << style->textFont().toString();
        return lines.join(QLatin1Char('\n')).toStdString();
    }

    // The snapshot is passed as a function so that the helper can take it anew after moving
    // through the history. A null name key means that the step is expected to have no name.
    void expectOneStep(const std::string &before, const char *actionNameKey)
    {
        expectOneUndoStep(undoManager, [this] { return snapshot(); }, before, actionNameKey);
    }

    // Declared before the context and so destroyed after it, because the context holds a pointer
    // to it.
    UndoManager undoManager;
    OVManagedObjectContext context;
    DisplayStyle *style = nullptr;
};

// A missing or differently typed entry gives an empty map, so lookups in the result need no check
// of their own.
QVariantMap internalOf(const QVariantMap &dictionary)
{
    return dictionary.value(QStringLiteral("internal")).toMap();
}

} // namespace

TEST_F(DisplayStyleTest, EachSetterIsOneStepNamedForWhatItChanges)
{
    // Builds a preparing function for a shape. The number is captured by value because the
    // parameter is gone by the time the function is called.
    const auto shaped = [](int shape) { return [shape](DisplayStyle &s) { s.setShape(shape); }; };
    // An empty function, which the loop tests for and skips.
    const std::function<void(DisplayStyle &)> none;
    // All rows work on the same style, one after another, so each change has to differ from what
    // earlier rows left. That is why the flags are set to the opposite of their present value. The
    // shape parameters need a shape first, since their name depends on it: the first parameter is
    // a corner radius on rounded shapes, the star's points on a star, and has no name on a circle.
    const struct
    {
        const char *actionNameKey;
        std::function<void(DisplayStyle &)> prepare;
        std::function<void(DisplayStyle &)> change;
    } edits[] = {
        {"ChangeFillStyleActionName", none, [](DisplayStyle &s) { s.setFillMode(DisplayStyle::GradientFill); }},
        {"ChangeColorActionName", none, [](DisplayStyle &s) { s.setFillColor(QColor(200, 30, 40)); }},
        {"ChangeColorActionName", none, [](DisplayStyle &s) { s.setFillEndColor(QColor(0, 0, 255, 128)); }},
        {"ChangeColorActionName", none, [](DisplayStyle &s) { s.setFrameColor(QColor(10, 120, 10)); }},
        {"ChangeColorActionName", none, [](DisplayStyle &s) { s.setTextColor(QColor(90, 0, 90)); }},
        {"ChangeFontActionName", none, [](DisplayStyle &s) { s.setTextFont(QFont(QStringLiteral("DejaVu Serif"), 17)); }},
        {"ChangeFillAngleActionName", none, [](DisplayStyle &s) { s.setFillAngle(135); }},
        {"ChangeFrameThicknessActionName", none, [](DisplayStyle &s) { s.setFrameThickness(2.5f); }},
        {"ChangeFrameShapeActionName", none, shaped(DisplayStyle::HeartShape)},
        {"DisplayItemCornerRadiusActionName", shaped(DisplayStyle::RoundedRectangleShape),
         [](DisplayStyle &s) { s.setShapeParam1(0.12f); }},
        {"DisplayItemCornerRadiusActionName", shaped(DisplayStyle::RoundedSquareShape),
         [](DisplayStyle &s) { s.setShapeParam1(0.2f); }},
        {"ChangeStarPointsActionName", shaped(DisplayStyle::StarShape), [](DisplayStyle &s) { s.setShapeParam1(0.7f); }},
        {"ChangeStarConcavityActionName", shaped(DisplayStyle::StarShape), [](DisplayStyle &s) { s.setShapeParam2(0.3f); }},
        {nullptr, shaped(DisplayStyle::CircleShape), [](DisplayStyle &s) { s.setShapeParam1(0.4f); }},
        {nullptr, shaped(DisplayStyle::CircleShape), [](DisplayStyle &s) { s.setShapeParam2(0.4f); }},
        {nullptr, none, [](DisplayStyle &s) { s.setShapeParam3(0.9f); }},
        {"ChangeDayNumberVisibleActionName", none, [](DisplayStyle &s) { s.setDayNumberVisible(!s.dayNumberVisible()); }},
        {"ChangeDayNumberPositionActionName", none, [](DisplayStyle &s) { s.setDayNumberHorizPlacement(0.5f); }},
        {"ChangeDayNumberPositionActionName", none, [](DisplayStyle &s) { s.setDayNumberVertPlacement(1); }},
        {"ChangeDayNumWrapActionName", none, [](DisplayStyle &s) { s.setDayNumberCausesWrap(!s.dayNumberCausesWrap()); }},
        {"ChangeLockActionName", none, [](DisplayStyle &s) { s.setLocked(!s.locked()); }},
        {nullptr, none, [](DisplayStyle &s) { s.setImageDrawsInShape(!s.imageDrawsInShape()); }},
        {nullptr, none, [](DisplayStyle &s) { s.setFrameHorizPlacement(0.25f); }},
        {nullptr, none, [](DisplayStyle &s) { s.setFrameVertPlacement(0.75f); }},
        {nullptr, none, [](DisplayStyle &s) { s.setFrameScaleHorizontal(2); }},
        {nullptr, none, [](DisplayStyle &s) { s.setFrameScaleVertical(3); }},
    };
    for (const auto &edit : edits) {
        SCOPED_TRACE(edit.actionNameKey ? edit.actionNameKey : "no name");
        if (edit.prepare)
            edit.prepare(*style);
        // Drops the step of the preparation. Without this, a row that sets a star first would find
        // the shape's change in the step it wants to measure.
        settle();
        const std::string before = snapshot();
        edit.change(*style);
        expectOneStep(before, edit.actionNameKey);
    }
}

TEST_F(DisplayStyleTest, ShapeParametersFollowANewShapeInTheShapesOneStep)
{
    // The values expected after changing from an ellipse with 0.3 and 0.7. Rounded shapes reset
    // the first parameter to 0 and keep the second, a star sets both to 0.5, and the other shapes
    // leave both alone.
    const struct
    {
        int shape;
        float param1;
        float param2;
    } cases[] = {
        {DisplayStyle::RectangleShape, 0.3f, 0.7f}, {DisplayStyle::RoundedRectangleShape, 0, 0.7f},
        {DisplayStyle::CircleShape, 0.3f, 0.7f},    {DisplayStyle::StarShape, 0.5f, 0.5f},
        {DisplayStyle::HeartShape, 0.3f, 0.7f},     {DisplayStyle::DiamondShape, 0.3f, 0.7f},
        {DisplayStyle::EllipseShape, 0.3f, 0.7f},   {DisplayStyle::RoundedSquareShape, 0, 0.7f},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shape);
        // The shape is set before the parameters, because an ellipse leaves them alone. Each row
        // so starts from 0.3 and 0.7, whatever the row before left.
        style->setShape(DisplayStyle::EllipseShape);
        style->setShapeParam1(0.3f);
        style->setShapeParam2(0.7f);
        settle();
        // Holds the old shape and both parameters, so undoing a star's step has to bring back 0.3
        // and 0.7 together with the ellipse.
        const std::string before = snapshot();
        style->setShape(c.shape);
        EXPECT_FLOAT_EQ(style->shapeParam1(), c.param1);
        EXPECT_FLOAT_EQ(style->shapeParam2(), c.param2);
        // Setting the ellipse again is no change, so there is no step to look for in that row.
        if (c.shape != DisplayStyle::EllipseShape)
            expectOneStep(before, "ChangeFrameShapeActionName");
    }

    // A star read from a dictionary keeps the points it was given.
    QVariantMap internal = internalOf(style->dictionaryRepresentation());
    internal.insert(QStringLiteral("shape"), int(DisplayStyle::StarShape));
    internal.insert(QStringLiteral("shapeParam1"), 0.9f);
    internal.insert(QStringLiteral("shapeParam2"), 0.1f);
    // Moves away from the star first, so that reading the dictionary really changes the shape. If
    // the star's defaults were applied after the given values, both parameters would be 0.5.
    style->setShape(DisplayStyle::RectangleShape);
    // No entity name is given here, and the dictionary is still accepted; a different name is what
    // makes it refused.
    ASSERT_TRUE(style->setFromDictionaryRepresentation({{QStringLiteral("internal"), internal}}));
    EXPECT_EQ(style->shape(), DisplayStyle::StarShape);
    EXPECT_FLOAT_EQ(style->shapeParam1(), 0.9f);
    EXPECT_FLOAT_EQ(style->shapeParam2(), 0.1f);
}

TEST_F(DisplayStyleTest, AFullTurnOfTheFillIsNoTurn)
{
    // The values run in order on one style: 720 comes after 359.5, so the 0 then read must have
    // been stored by that call. 359.5 itself shows that angles just below a full turn are not
    // rounded up.
    const struct
    {
        float given;
        float stored;
    } cases[] = {{360, 0}, {359.5f, 359.5f}, {720, 0}, {12, 12}};
    for (const auto &c : cases) {
        style->setFillAngle(c.given);
        EXPECT_FLOAT_EQ(style->fillAngle(), c.stored) << c.given;
    }
    QVariant notANumber = QStringLiteral("ninety");
    // Text is refused by validation instead of being taken as an angle of 0.
    EXPECT_FALSE(style->validateValueForKey(notANumber, QStringLiteral("fillAngle")));
}

TEST_F(DisplayStyleTest, ADictionaryAppliesOnlyTheCopyKeysThatHaveTheirType)
{
    // Fixes the mode beforehand, so that the check below can tell that the unusable entry left it
    // alone.
    style->setFillMode(DisplayStyle::SolidFill);
    // Usable and unusable entries are mixed on purpose: each is judged by itself, and a bad one
    // must not keep its neighbours from being applied.
    const QVariantMap internal{
        {QStringLiteral("fillMode"), QStringLiteral("gradient")},           // wrong type
        {QStringLiteral("fillColorData"), 42},                              // wrong type
        {QStringLiteral("frameColorData"), QByteArray("not a colour")},     // does not decode
        {QStringLiteral("fillAngle"), 720.0},                               // valid, validated
        {QStringLiteral("frameThickness"), 3},                              // an integer for a float
        {QStringLiteral("textColorData"), *Archive::encode(QColor(Qt::red))},
        {QStringLiteral("shape"), int(DisplayStyle::DiamondShape)},
        {QStringLiteral("locked"), true},
        {QStringLiteral("guid"), QStringLiteral("not a style key")},
        {QStringLiteral("calendarEvent"), QStringLiteral("not an attribute")},
    };
    LogCapture log;
    // The result is true although some entries could not be used, so success means that the
    // dictionary was accepted, not that every value was taken.
    ASSERT_TRUE(style->setFromDictionaryRepresentation(
        {{QStringLiteral("entityName"), QStringLiteral("DisplayStyle")}, {QStringLiteral("internal"), internal}}));
    EXPECT_EQ(style->fillMode(), DisplayStyle::SolidFill);
    EXPECT_EQ(style->fillColor(), QColor(Qt::white));
    EXPECT_EQ(style->frameColor(), QColor::fromRgbF(0.5f, 0.5f, 0.5f));
    // The 720 went through the same reduction as in the setter and was stored as 0.
    EXPECT_FLOAT_EQ(style->fillAngle(), 0);
    EXPECT_FLOAT_EQ(style->frameThickness(), 3);
    EXPECT_EQ(style->textColor(), QColor(Qt::red));
    EXPECT_EQ(style->shape(), DisplayStyle::DiamondShape);
    EXPECT_TRUE(style->locked());
    // One line for each of the three unusable values. The two keys that are not copied are passed
    // over without such a line.
    EXPECT_EQ(log.linesContaining(QStringLiteral("skipped")).size(), 3);
    EXPECT_FALSE(internalOf(style->dictionaryRepresentation()).contains(QStringLiteral("guid")));

    // Another entity's dictionary, or a damaged one, changes nothing.
    const std::string before = snapshot();
    // Three ways to be refused as a whole: another entity's name, attributes that are text instead
    // of a map, and relationships that are a number.
    const QVariantMap foreign[] = {
        {{QStringLiteral("entityName"), QStringLiteral("Event")}, {QStringLiteral("internal"), internal}},
        {{QStringLiteral("internal"), QStringLiteral("fillMode=2")}},
        {{QStringLiteral("relationships"), 7}},
    };
    for (const QVariantMap &dictionary : foreign)
        EXPECT_FALSE(style->setFromDictionaryRepresentation(dictionary));
    EXPECT_EQ(snapshot(), before);
}

TEST_F(DisplayStyleTest, TheDictionaryIsKeptUntilTheStyleOrItsPictureChanges)
{
    const QVariantMap first = style->dictionaryRepresentation();
    EXPECT_FALSE(first.contains(QStringLiteral("relationships"))) << "no picture, no relationships";
    EXPECT_EQ(internalOf(first).keys().size(), 22);
    const QVariantMap second = style->dictionaryRepresentation();
    EXPECT_EQ(second, first);
    // Equal content would also hold for a map built again; shared data shows that the kept one was
    // handed out.
    EXPECT_TRUE(second.isSharedWith(first)) << "the kept one";

    style->setFrameThickness(2);
    const QVariantMap changed = style->dictionaryRepresentation();
    // The first map is still held here, so its data stays in memory and a newly built map cannot
    // happen to share its address.
    EXPECT_FALSE(changed.isSharedWith(first));
    EXPECT_EQ(internalOf(changed).value(QStringLiteral("frameThickness")).toFloat(), 2.0f);

    // A picture read from a dictionary is made; one changed later makes the
    // dictionary again.
    QVariantMap withPicture = changed;
    // The picture entry names no entity and gives a single value, which is enough for the style to
    // make its picture.
    withPicture.insert(QStringLiteral("relationships"),
                       QVariantMap{{QStringLiteral("calendarImage"),
                                    QVariantMap{{QStringLiteral("internal"), QVariantMap{{QStringLiteral("scale"), 2.0f}}}}}});
    ASSERT_TRUE(style->setFromDictionaryRepresentation(withPicture));
    ASSERT_NE(style->calendarImage(), nullptr);
    EXPECT_FLOAT_EQ(style->calendarImage()->scale(), 2);
    const QVariantMap pictured = style->dictionaryRepresentation();
    EXPECT_TRUE(pictured.contains(QStringLiteral("relationships")));
    // The style itself is untouched here, so the kept dictionary can only be dropped because the
    // picture reports its change to the style.
    style->calendarImage()->setScale(3);
    EXPECT_FALSE(style->dictionaryRepresentation().isSharedWith(pictured));

    // A dictionary without a picture leaves the style's own.
    CalendarImage *own = style->calendarImage();
    ASSERT_TRUE(style->setFromDictionaryRepresentation(first));
    // The same pointer, not just an equal picture: a missing entry means that nothing is said
    // about the picture, not that it is to be removed.
    EXPECT_EQ(style->calendarImage(), own);
}

TEST_F(DisplayStyleTest, StepNamesByKeyFollowTheShape)
{
    // Rows with shape 0 are those whose name does not depend on the shape. Keys without a name and
    // unknown keys both give an empty string, so a caller cannot tell them apart.
    const struct
    {
        int shape;
        const char *key;
        const char *actionNameKey;
    } cases[] = {
        {DisplayStyle::RoundedRectangleShape, "shapeParam1", "DisplayItemCornerRadiusActionName"},
        {DisplayStyle::StarShape, "shapeParam1", "ChangeStarPointsActionName"},
        {DisplayStyle::HeartShape, "shapeParam1", nullptr},
        {DisplayStyle::StarShape, "shapeParam2", "ChangeStarConcavityActionName"},
        {DisplayStyle::RoundedSquareShape, "shapeParam2", nullptr},
        {0, "calendarImage", "ChangePictureActionName"},
        {0, "fillColor", "ChangeColorActionName"},
        {0, "textFontData", "ChangeFontActionName"},
        {0, "frameScaleVertical", nullptr},
        {0, "noSuchKey", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        // The shape has to be set before asking, since the name is worked out from the present
        // shape.
        style->setShape(c.shape);
        EXPECT_EQ(style->undoStringForKey(QString::fromLatin1(c.key)),
                  c.actionNameKey ? localizedUndoActionName(c.actionNameKey) : QString());
    }
}

TEST_F(DisplayStyleTest, ATemporaryStyleIsNeverUndoneAndBecomesOrdinaryWhenRead)
{
    // An ordinary second style, used for the temporary state and later as the source of the
    // dictionary that ends it.
    DisplayStyle *standIn = context.insertNewObject<DisplayStyle>(QStringLiteral("DisplayStyle"));
    style->setTempInspectionGrid(standIn, 3);
    settle();
    EXPECT_TRUE(style->isTemporaryStyle());
    EXPECT_TRUE(style->isGridTitleDisplayStyle());
    EXPECT_FALSE(style->canEditDayNumber());
    style->setFillMode(DisplayStyle::GradientFill);
    style->setShape(DisplayStyle::StarShape);
    // The change is applied, and the star's default of 0.5 follows as usual; what a temporary
    // style lacks is only its undo step.
    EXPECT_FLOAT_EQ(style->shapeParam2(), 0.5f);
    EventLoopTurn::finish();
    EXPECT_EQ(undoManager.undoActionName(), QString()) << "no step of the style's own";

    // The type number decides what can be edited: with 3 the style is a grid title without an
    // editable day number, with 1 it is the reverse.
    style->setTempInspectionGrid(standIn, 1);
    EXPECT_TRUE(style->canEditDayNumber());
    EXPECT_FALSE(style->isGridTitleDisplayStyle());

    // Reading a dictionary ends the temporary state and puts the type back to 0, after which
    // changes are recorded and named again.
    ASSERT_TRUE(style->setFromDictionaryRepresentation(standIn->dictionaryRepresentation()));
    EXPECT_FALSE(style->isTemporaryStyle());
    EXPECT_EQ(style->tempInspectionType(), 0);
    // Clears what the reading recorded, so the name checked below belongs to the fill change
    // alone.
    settle();
    style->setFillMode(DisplayStyle::SolidFill);
    EventLoopTurn::finish();
    EXPECT_EQ(undoManager.undoActionName(), localizedUndoActionName("ChangeFillStyleActionName"));
}
