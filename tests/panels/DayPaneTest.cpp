/*
 * Edits a selected month grid through the controls of the day pane's two tabs and checks that both
 * master styles change together, in one undo step. The fixture joins a document controller and a
 * part target; the tabs are built on these two, and the target's part code decides which styles an
 * edit reaches. Later tests change the styles directly, turn the event loop and check what the
 * tabs show for shared and for differing values. The last test moves the target to single days and
 * the page's days, where an edit has to arrive in the cells.
 */
#include "document/LayoutFixture.h"

#include "grids/EditedGridPart.h"
#include "grids/DayLayout.h"
#include "grids/Grid.h"
#include "grids/GridConstants.h"
#include "model/CalendarImage.h"
#include "model/DisplayStyle.h"
#include "model/UndoActionNames.h"
#include "panels/BoundCheckBox.h"
#include "panels/BoundPopUpButton.h"
#include "panels/BoundSlider.h"
#include "panels/BoundTextField.h"
#include "panels/DayBackgroundTab.h"
#include "panels/DayDisplayTab.h"
#include "panels/DayFillPreview.h"
#include "panels/GridPartTarget.h"
#include "panels/PanelActiveDocumentController.h"
#include "panels/PictureWell.h"
#include "panels/SharedFontDialog.h"

#include <QFontDialog>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Part = EditedGridPart;

// Finds the item by its data, so the order of the menu does not matter, and sends activated() by
// hand because setCurrentIndex() does not. A failed assertion leaves only this helper, not the
// test that called it.
void chooseItem(QComboBox *popUp, int value)
{
    const int index = popUp->findData(value);
    ASSERT_GE(index, 0) << value;
    popUp->setCurrentIndex(index);
    Q_EMIT popUp->activated(index);
}

// setText() replaces the whole text without keystrokes; the Return is what commits it.
void typeInto(BoundTextField *field, const QString &text)
{
    field->setText(text);
    QTest::keyClick(field, Qt::Key_Return);
}

// A selected month grid whose in- and out-of-interval masters (part 1) are
// what the day pane edits: both start as stars.
class DayPaneTest : public LayoutTest
{
protected:
    // The grid is inserted, set up and selected before the target is built on the controller. The
    // stars are set last, and the undo stack is emptied after them, so a test starts with no steps
    // of the fixture to undo.
    DayPaneTest()
    {
        grid = context()->insertNewObject<Grid>(MonthGridEntity);
        layout->addDisplayItemsObject(grid, CalendarLayout::PageScope::AllPages);
        grid->setupAfterInsert();
        controller.setDocument(&document);
        document.setSelectedDisplayItems({grid});
        // The target keeps no part code of its own here: it reads and writes the fixture's field
        // through these two functions, which capture this and so must not outlive the fixture.
        target = std::make_unique<GridPartTarget>(controller, [this] { return part; }, [this](int code) { part = code; });
        for (DisplayStyle *style : masters())
            style->setShape(DisplayStyle::StarShape);
        settle();
        undo()->removeAllActions();
    }
    ~DayPaneTest() override
    {
        // The target goes first, and the turn then lets deferred work run while the controller and
        // the grid are still there; leaving it to member destruction would allow no turn in
        // between.
        target.reset();
        EventLoopTurn::finish();
    }

    // Index 0 is the style for days in the interval and index 1 the one for days outside it; the
    // tests rely on this order when they make just one of them differ.
    QList<DisplayStyle *> masters() const
    {
        return {grid->masterInIntervalDisplayStyle(), grid->masterOutOfIntervalDisplayStyle()};
    }

    // All days is the part that covers both masters, which the tests of shared and differing
    // values depend on.
    int part = Part::AllDays;
    Grid *grid = nullptr;
    PanelActiveDocumentController controller;
    std::unique_ptr<GridPartTarget> target;
};

// Runs each control through the same cycle: both styles start equal, the edit changes both to the
// same new value, and one undo brings both back. A row does not name the value it expects, only
// that it differs from the one before, so an edit must really change something.
TEST_F(DayPaneTest, EachControlWritesEveryTargetStyleAsOneNamedStep)
{
    DayDisplayTab display(controller, *target);
    DayBackgroundTab background(controller, *target);
    display.show();
    background.show();
    // The folder is deleted when this object goes out of scope, so it has to outlive the row that
    // loads the picture.
    QTemporaryDir folder;
    QImage red(30, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString redFile = folder.filePath(QStringLiteral("red.png"));
    ASSERT_TRUE(red.save(redFile));
    const struct
    {
        const char *name;
        std::function<void()> edit;
        // QVariant lets numbers, flags and names go through one loop with the same comparisons.
        std::function<QVariant(const DisplayStyle &)> read;
        // Null skips the check of the undo name, as for the picture-in-shape row; the value and
        // the single step are still checked.
        const char *undoKey;
    } cases[] = {
        {"shape", [&] { chooseItem(display.shapePopUp(), DisplayStyle::HeartShape); },
         [](const DisplayStyle &style) { return QVariant(style.shape()); }, "ChangeFrameShapeActionName"},
        {"star points", [&] { QTest::keyClick(display.shapeParameterSlider(), Qt::Key_PageUp); },
         [](const DisplayStyle &style) { return QVariant(style.shapeParam1()); }, "ChangeStarPointsActionName"},
        {"star depth", [&] { QTest::keyClick(display.starDepthSlider(), Qt::Key_PageDown); },
         [](const DisplayStyle &style) { return QVariant(style.shapeParam2()); }, "ChangeStarConcavityActionName"},
        {"frame thickness", [&] { typeInto(display.frameThicknessField(), QStringLiteral("3 pt")); },
         [](const DisplayStyle &style) { return QVariant(style.frameThickness()); }, "ChangeFrameThicknessActionName"},
        {"number across", [&] { QTest::keyClick(display.dayNumberAcrossSlider(), Qt::Key_PageUp); },
         [](const DisplayStyle &style) { return QVariant(style.dayNumberHorizPlacement()); },
         "ChangeDayNumberPositionActionName"},
        {"number down", [&] { QTest::keyClick(display.dayNumberDownSlider(), Qt::Key_PageUp); },
         [](const DisplayStyle &style) { return QVariant(style.dayNumberVertPlacement()); },
         "ChangeDayNumberPositionActionName"},
        {"number wraps", [&] { QTest::mouseClick(display.dayNumberWrapBox(), Qt::LeftButton); },
         [](const DisplayStyle &style) { return QVariant(style.dayNumberCausesWrap()); }, "ChangeDayNumWrapActionName"},
        {"font",
         [&] {
             // The click comes first, to open the shared dialog for the days' font; the font is
             // then set in the dialog, and the row compares its size, 31.
             QTest::mouseClick(display.fontButton(), Qt::LeftButton);
             sharedFontDialog()->setCurrentFont(QFont(QStringLiteral("DejaVu Sans"), 31));
         },
         [](const DisplayStyle &style) { return QVariant(style.textFont().pointSize()); }, "ChangeFontActionName"},
        {"fill mode", [&] { chooseItem(background.fillModePopUp(), DisplayStyle::GradientFill); },
         [](const DisplayStyle &style) { return QVariant(style.fillMode()); }, "ChangeFillStyleActionName"},
        {"fill angle", [&] { typeInto(background.fillAngleField(), QStringLiteral("45")); },
         [](const DisplayStyle &style) { return QVariant(style.fillAngle()); }, "ChangeFillAngleActionName"},
        {"picture in shape", [&] { QTest::mouseClick(background.pictureInShapeBox(), Qt::LeftButton); },
         [](const DisplayStyle &style) { return QVariant(style.imageDrawsInShape()); }, nullptr},
        {"picture", [&] { EXPECT_TRUE(background.pictureWell()->takePictureFile(redFile)); },
         [](const DisplayStyle &style) {
             // A style without a picture reads as an empty string, so gaining or losing one shows
             // up as a change of name.
             return QVariant(style.calendarImage() ? style.calendarImage()->name() : QString());
         },
         "ChangePictureActionName"},
    };
    for (const auto &[name, edit, read, undoKey] : cases) {
        SCOPED_TRACE(name);
        const QList<DisplayStyle *> styles = masters();
        const QVariant before = read(*styles[0]);
        // One earlier value stands for both styles in the checks below, so they must agree before
        // the edit.
        ASSERT_EQ(read(*styles[1]), before);
        edit();
        EventLoopTurn::finish();
        EXPECT_NE(read(*styles[0]), before);
        EXPECT_EQ(read(*styles[1]), read(*styles[0]));
        if (undoKey) {
            EXPECT_EQ(undo()->undoActionName(), localizedUndoActionName(undoKey));
        }
        // The undo also prepares the next row: the heart chosen by the first row has to be a star
        // again before the star sliders are used.
        undo()->undo();
        EventLoopTurn::finish();
        EXPECT_EQ(read(*styles[0]), before);
        EXPECT_EQ(read(*styles[1]), before);
        EXPECT_FALSE(undo()->canUndo());
    }
    // The undo of the font row changed the model only, so this shows that the dialog follows the
    // model and does not keep 31.
    EXPECT_EQ(sharedFontDialog()->currentFont().pointSize(), masters()[0]->textFont().pointSize())
        << "the font dialog shows the days' font again after the undo";
    // The dialog is shared and would otherwise stay open after this test.
    sharedFontDialog()->hide();
}

// Goes through three states: two stars show both sliders, two rounded rectangles show only the
// first, and a rounded rectangle beside a circle shows neither and leaves the pop-up without a
// choice.
TEST_F(DayPaneTest, ShapesThatDifferShowNoShapeAndNoParameters)
{
    DayDisplayTab display(controller, *target);
    display.show();
    EXPECT_EQ(display.shapePopUp()->currentData().toInt(), int(DisplayStyle::StarShape));
    EXPECT_TRUE(display.shapeParameterSlider()->isVisible());
    EXPECT_TRUE(display.starDepthSlider()->isVisible());

    masters()[0]->setShape(DisplayStyle::RoundedRectangleShape);
    masters()[1]->setShape(DisplayStyle::RoundedRectangleShape);
    EventLoopTurn::finish();
    EXPECT_TRUE(display.shapeParameterSlider()->isVisible()) << "the corner radius";
    EXPECT_FALSE(display.starDepthSlider()->isVisible());

    // Only the second style changes, which makes the shapes differ; index -1 then stands for "no
    // common shape".
    masters()[1]->setShape(DisplayStyle::CircleShape);
    EventLoopTurn::finish();
    EXPECT_EQ(display.shapePopUp()->currentIndex(), -1);
    EXPECT_FALSE(display.shapeParameterSlider()->isVisible());
    EXPECT_FALSE(display.starDepthSlider()->isVisible());
}

// The preview stands under the gradient angle only with a fill to show, and
// says what it is: a blank box without a label passed for an empty field.
TEST_F(DayPaneTest, ThePreviewIsLabelledAndShownOnlyWithAFill)
{
    DayBackgroundTab background(controller, *target);
    background.show();
    DayFillPreview *preview = background.fillPreview();
    const auto *form = qobject_cast<QFormLayout *>(background.layout());
    ASSERT_NE(form, nullptr);
    // The label is found through the form's row, which also proves that it belongs to the preview
    // and is not just some text nearby.
    const auto *label = qobject_cast<QLabel *>(form->labelForField(preview));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Preview:"));
    // No fill stands at both ends, so the preview is checked as hidden at first and as hidden
    // again after it has been shown.
    for (const auto &[mode, shown] : {std::pair{DisplayStyle::NoFill, false}, std::pair{DisplayStyle::SolidFill, true},
                                      std::pair{DisplayStyle::GradientFill, true}, std::pair{DisplayStyle::NoFill, false}}) {
        for (DisplayStyle *style : masters())
            style->setFillMode(mode);
        EventLoopTurn::finish();
        // isVisibleTo() asks whether the widget would show if the tab did, so the result does not
        // depend on the state of the tab's own window.
        EXPECT_EQ(preview->isVisibleTo(&background), shown) << mode;
        EXPECT_EQ(label->isVisibleTo(&background), shown) << mode;
    }
}

// Tab goes down the tab as it is drawn: the picture's two buttons before
// the box under them. The gradient's angle shows only where a gradient may be.
TEST_F(DayPaneTest, TabFollowsTheDrawnOrderAndTheAngleShowsOnlyForAGradient)
{
    DayBackgroundTab background(controller, *target);
    background.show();
    QStringList order;
    // The focus chain is a ring, so the walk starts at the picture well and ends when it comes
    // round to it again.
    for (QWidget *each = background.pictureWell()->nextInFocusChain(); each != background.pictureWell();
         each = each->nextInFocusChain()) {
        // The chain also holds widgets that Tab skips and widgets outside the tab. The test of the
        // TabFocus bit accepts StrongFocus too, which contains it.
        if ((each->focusPolicy() & Qt::TabFocus) && !each->objectName().isEmpty() && background.isAncestorOf(each))
            order << each->objectName();
    }
    const qsizetype box = order.indexOf(QStringLiteral("imageDrawsInShape"));
    // indexOf() gives -1 for a name that is not there, and no order could be compared against
    // that.
    ASSERT_GE(box, 0) << order.join(u' ').toStdString();
    for (const QString &button : {QStringLiteral("showPictureBrowser"), QStringLiteral("choosePicture")})
        EXPECT_LT(order.indexOf(button), box) << order.join(u' ').toStdString();

    // The mixed pair is the telling case: with one solid and one gradient fill the angle still
    // shows, because it matters to one of the two styles.
    for (const auto &[modes, shown] : {std::pair{std::pair{DisplayStyle::SolidFill, DisplayStyle::SolidFill}, false},
                                       std::pair{std::pair{DisplayStyle::GradientFill, DisplayStyle::GradientFill}, true},
                                       std::pair{std::pair{DisplayStyle::NoFill, DisplayStyle::NoFill}, false},
                                       std::pair{std::pair{DisplayStyle::SolidFill, DisplayStyle::GradientFill}, true}}) {
        SCOPED_TRACE(testing::Message() << modes.first << " and " << modes.second);
        masters()[0]->setFillMode(modes.first);
        masters()[1]->setFillMode(modes.second);
        EventLoopTurn::finish();
        EXPECT_EQ(background.fillAngleField()->isVisibleTo(&background), shown);
    }
}

TEST_F(DayPaneTest, ThePreviewShowsTheSharedFillAndNothingWhereFillsDiffer)
{
    DayBackgroundTab background(controller, *target);
    // A fixed size gives the preview room to paint, since its middle pixel is read below.
    background.resize(300, 400);
    background.show();
    for (DisplayStyle *style : masters()) {
        style->setFillMode(DisplayStyle::SolidFill);
        style->setFillColor(QColor(Qt::blue));
    }
    EventLoopTurn::finish();
    DayFillPreview *preview = background.fillPreview();
    // Grabs the widget anew on each call, so it sees the current painting; the middle keeps clear
    // of any border.
    const auto middle = [preview] {
        const QImage shown = preview->grab().toImage();
        return shown.pixelColor(shown.width() / 2, shown.height() / 2);
    };
    EXPECT_TRUE(preview->showsFill());
    EXPECT_EQ(middle(), QColor(Qt::blue));

    // Now one style is blue and the other green. With no common fill the preview must paint its
    // plain base colour and not either of the two.
    masters()[1]->setFillColor(QColor(Qt::green));
    EventLoopTurn::finish();
    EXPECT_FALSE(preview->showsFill());
    EXPECT_EQ(middle(), preview->palette().color(QPalette::Base));
}

// Days whose cells have no style of their own are edited through stand-ins
// the grid writes back: a picture taken for them reaches the cells, in one
// step that undoes whole.
TEST_F(DayPaneTest, APictureReachesTheSelectedDaysAndThePagesDaysThroughTheirStandIns)
{
    DayBackgroundTab background(controller, *target);
    QTemporaryDir folder;
    QImage blue(30, 20, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    const QString blueFile = folder.filePath(QStringLiteral("blue.png"));
    ASSERT_TRUE(blue.save(blueFile));
    // The two cases use different days, so a picture left on the first could not be mistaken for
    // one on the second.
    const CalendarDate selected(2008, 1, 21);
    const CalendarDate onPage(2008, 1, 9);
    // Gives a null image both when the cell has no style of its own and when its style has no
    // picture, so isNull() covers either state before the edit and after the undo.
    const auto pictureOf = [this](const CalendarDate &date) {
        const DisplayStyle *style = grid->cellDisplayStyle(GridCellKind::InInterval, date);
        const CalendarImage *picture = style ? style->calendarImage() : nullptr;
        return picture ? picture->image() : QImage();
    };
    const struct
    {
        const char *name;
        std::function<void()> choose;
        CalendarDate day;
    } cases[] = {
        {"a selected day",
         [&] {
             // Create makes a layout for a day that has none yet, so that there is something to
             // select.
             grid->setSelectedDayLayouts({grid->dayLayoutForDate(selected, WhenMissing::Create)});
             // The target is told after the selection is in place, so that it picks up the new
             // days and not the old ones.
             target->selectedDaysChanged();
         },
         selected},
        {"the page's days", [&] { target->choosePart(Part::PageInIntervalDays); }, onPage},
    };
    for (const auto &[name, choose, day] : cases) {
        SCOPED_TRACE(name);
        choose();
        settle();
        // Choosing the days may itself leave steps, and the last check has to count the picture
        // alone.
        undo()->removeAllActions();
        ASSERT_TRUE(pictureOf(day).isNull());
        ASSERT_TRUE(background.pictureWell()->isEnabled());
        EXPECT_TRUE(background.pictureWell()->takePictureFile(blueFile));
        EventLoopTurn::finish();
        // Stops the test here, because a null image has no pixel to read on the next line.
        ASSERT_FALSE(pictureOf(day).isNull());
        EXPECT_EQ(pictureOf(day).pixelColor(1, 1), QColor(Qt::blue));
        EXPECT_EQ(undo()->undoActionName(), localizedUndoActionName("ChangePictureActionName"));
        undo()->undo();
        EventLoopTurn::finish();
        EXPECT_TRUE(pictureOf(day).isNull());
        EXPECT_FALSE(undo()->canUndo());
    }
}

} // namespace
