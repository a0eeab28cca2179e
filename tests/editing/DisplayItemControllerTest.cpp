/*
 * Drives DisplayItemController on a real document and page view: it makes elements by numeric type
 * code, moves them in the stacking order, asks which toolbar commands apply and changes the
 * selection. The tests call the controller and then read the outcome from the document, its layout
 * and its undo manager, which hold the state it changes. The controller is built on the fixture's
 * document and view, so it is made after them and dropped before them. Several tests empty the
 * undo stack after their preparations, so that what it holds later comes from the call under test.
 */
#include "PageMouseFixture.h"

#include "document/LayoutIntervalPage.h"
#include "editing/DisplayItemController.h"
#include "elements/items/Note.h"
#include "grids/Grid.h"
#include "grids/GridConstants.h"
#include "model/ModelConstants.h"
#include "model/UndoActionNames.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/keyboard/KeyModifiers.h"
#include "platform/keyboard/ScopedKeyModifiers.h"
#include "platform/settings/UserSettings.h"
#include "support/ScopedUserSetting.h"

namespace {

class DisplayItemControllerTest : public PageMouseFixture
{
public:
    void SetUp() override
    {
        // The base has to run first: the document and the view that the controller is built on
        // come from it.
        PageMouseFixture::SetUp();
        controller = std::make_unique<DisplayItemController>(*document, view());
    }
    void TearDown() override
    {
        // The controller was given a reference to the document, so it goes while the base still
        // holds that document.
        controller.reset();
        PageMouseFixture::TearDown();
    }

    // Gives one count for each page, such as "2 0 0 " for two elements on the first of three
    // pages. Only the numbers are compared, so exchanged elements or a changed order would go
    // unseen.
    std::string pageSnapshot() const
    {
        std::string text;
        for (int page = 0; page < layout->layoutPageCount(); ++page)
            text += std::to_string(layout->displayItemsOnPage(page).size()) + " ";
        return text;
    }

    std::unique_ptr<DisplayItemController> controller;
};

// Each row gets a page of its own: the loop calls SetUp and TearDown itself, besides the calls the
// framework makes before and after the body. Both must keep working when run again.
TEST_F(DisplayItemControllerTest, EachTypeCodeMakesItsElementSizedPlacedSelectedAsOneNamedStep)
{
    struct Case
    {
        int code;
        QSizeF page;
        QPointF point; // NaN: from the toolbar
        const char *undoName; // null: nothing made
        QSizeF size; // empty: the kind's own size
        QPointF centre;
    };
    // For this point the rows expect the element at the middle of the page: (306, 396) is half of
    // 612 x 792.
    const QPointF toolbar = DisplayItemController::NoPoint;
    // A picture without asking for its file: an empty frame.
    const ScopedUserSetting keptAsking(OVPictureShowOpenPanel);
    UserSettings::standard().setBool(false, OVPictureShowOpenPanel);
    // The month grid's sizes agree with a limit of 97.5 % of the page: 612 x 0.975 is 596.7, and
    // 300 x 0.975 is 292.5, cut to 292. On the page 400 points wide that limit would be 390, so
    // the width stays 380.
    const std::vector<Case> cases{
        // Grids keep whole points: 596.7 x 772.2 stands as 596 x 772.
        {2, {612, 792}, toolbar, "CreateMonthGridCalendarElement", {596, 772}, {306, 396}},
        {2, {612, 792}, {250, 300}, "CreateMonthGridCalendarElement", {380, 400}, {250, 300}},
        // The height follows the page's height, the width its width.
        {2, {400, 300}, {200, 150}, "CreateMonthGridCalendarElement", {380, 292}, {200, 150}},
        {3, {612, 792}, {200, 300}, "CreateWeekGridCalendarElement", {}, {200, 300}},
        {4, {612, 792}, toolbar, "CreateDayGridCalendarElement", {}, {306, 396}},
        {5, {612, 792}, {100, 120}, "CreateNoteCalendarElement", {}, {100, 120}},
        {7, {612, 792}, {300, 300}, "CreatePictureCalendarElement", {}, {300, 300}},
        {1, {612, 792}, {150, 200}, "CreateEventDisplayCalendarElement", {}, {150, 200}},
        {42, {612, 792}, toolbar, nullptr, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        SetUp();
        layout->setWidth(c.page.width());
        layout->setHeight(c.page.height());
        EventLoopTurn::finish();
        // Setting the page's size must not count as a step here: canUndo() and the single undo
        // below are to speak for the new element alone.
        document->undoManager()->removeAllActions();
        document->setSelectedDisplayItems({});
        const std::string before = pageSnapshot();

        DisplayItem *made = controller->addDisplayItemOfType(c.code, c.point);
        EventLoopTurn::finish();
        // An unknown code answers null and leaves no step. The row tears down here because
        // `continue` passes over the call at the end of the loop.
        if (!c.undoName) {
            EXPECT_EQ(made, nullptr);
            EXPECT_FALSE(document->undoManager()->canUndo());
            TearDown();
            continue;
        }
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(document->selectedDisplayItems(), QList<DisplayItem *>{made});
        // A default QSizeF is -1 x -1, which counts as empty, so the rows with {} skip the size
        // check.
        if (!c.size.isEmpty()) {
            EXPECT_NEAR(made->width(), c.size.width(), 0.05);
            EXPECT_NEAR(made->height(), c.size.height(), 0.05);
        }
        EXPECT_NEAR(made->centerX(), c.centre.x(), 0.5);
        EXPECT_NEAR(made->centerY(), c.centre.y(), 0.5);
        if (c.code == 5) {
            EXPECT_TRUE(made->titleEditing().isEditingTitle()) << "a new note is typed into at once";
        }
        // Grids serve every page; event boxes, notes and pictures only theirs.
        const bool ownPageOnly = c.code == 1 || c.code == 5 || c.code == 7;
        // For the grids the right side is true on all pages, for codes 1, 5 and 7 on the current
        // page alone. An element of one page that also turns up on another therefore fails too.
        for (int page = 0; page < layout->layoutPageCount(); ++page)
            EXPECT_EQ(layout->displayItemsOnPage(page).contains(made), !ownPageOnly || page == layout->currentPage())
                << page;
        // Editing ends before the undo name is read. A note's title left as it was may add no step
        // of its own, or the name and the single undo below would belong to that step.
        made->titleEditing().endFieldEditor();
        EXPECT_EQ(document->undoManager()->undoActionName(), localizedUndoActionName(c.undoName));
        document->undoManager()->undo();
        EventLoopTurn::finish();
        EXPECT_EQ(pageSnapshot(), before) << "one undo takes it off every page";
        TearDown();
    }
}

TEST_F(DisplayItemControllerTest, CodeHundredMakesANewEventAndNoElement)
{
    const std::string before = pageSnapshot();
    // The count is taken beforehand, so the test holds however many events the fixture's calendar
    // starts with.
    const qsizetype events = document->calendar()->allEvents().size();
    EXPECT_EQ(controller->addDisplayItemOfType(100), nullptr);
    EventLoopTurn::finish();
    EXPECT_EQ(document->calendar()->allEvents().size(), events + 1);
    EXPECT_EQ(pageSnapshot(), before);
    EXPECT_EQ(document->selectedEvents().size(), 1);
    document->undoManager()->undo();
    EXPECT_EQ(document->calendar()->allEvents().size(), events) << "one undo takes the event away";
}

TEST_F(DisplayItemControllerTest, MiniCalendarsStandTwentyPointsApartAroundThePoint)
{
    // One call makes two elements, so they are read from the selection, where the left one comes
    // first. Around x = 300 the left one ends at 290 and the right one begins at 310.
    controller->addDisplayItemOfType(6, QPointF(300, 400));
    const QList<DisplayItem *> pair = document->selectedDisplayItems();
    ASSERT_EQ(pair.size(), 2);
    EXPECT_NEAR(pair[0]->x() + pair[0]->width(), 290, 0.5);
    EXPECT_NEAR(pair[1]->x(), 310, 0.5);
    EXPECT_NEAR(pair[0]->centerY(), 400, 0.5);
    EXPECT_EQ(document->undoManager()->undoActionName(),
              localizedUndoActionName("CreateMiniCalendarsCalendarElement"));
}

TEST_F(DisplayItemControllerTest, StackingMovesActOnTheSettingsScopeAltInvertingIt)
{
    // A third element on every page, above the two of the first.
    DisplayItem *top = document->managedObjectContext()->insertNewObject<DisplayItem>(DisplayItemEntity);
    layout->addDisplayItemsObject(top, CalendarLayout::PageScope::AllPages);
    top->setupAfterInsert();
    EventLoopTurn::finish();
    ASSERT_GE(layout->layoutPages().size(), 2);
    LayoutIntervalPage *current = layout->currentIntervalPage();
    // Picks a page other than the current one: index 1 if the current page is the first, otherwise
    // index 0. The check for two pages above keeps the index in range.
    LayoutIntervalPage *other = layout->layoutPages().at(layout->layoutPages().first() == current ? 1 : 0);
    const QList<DisplayItem *> otherBefore = other->arrangedDisplayItems();
    document->undoManager()->removeAllActions();

    controller->setSelectedObjects({top});
    {
        // The block limits how long the key counts as held; the moves after it run without Option.
        const ScopedKeyModifiers option(OptionKeyModifier);
        controller->moveSelection(DisplayItemController::StackingMove::ToBack);
    }
    EXPECT_EQ(current->arrangedDisplayItems().first(), top);
    EXPECT_EQ(other->arrangedDisplayItems(), otherBefore) << "Option keeps the move on this page";
    EXPECT_EQ(document->undoManager()->undoActionName(), localizedUndoActionName("MoveToBackActionName"));
    EXPECT_EQ(document->selectedDisplayItems(), QList<DisplayItem *>{top});

    // On the current page the order goes from top, lower, upper to lower, upper, top with ToFront,
    // and one step back gives lower, top, upper.
    controller->moveSelection(DisplayItemController::StackingMove::ToFront);
    controller->moveSelection(DisplayItemController::StackingMove::Backward);
    EXPECT_EQ(current->arrangedDisplayItems(), (QList<DisplayItem *>{lower, top, upper}));
    EXPECT_EQ(other->arrangedDisplayItems(), otherBefore) << "on every page it holds, as the setting says";
}

TEST_F(DisplayItemControllerTest, StackingCommandsApplyOnlyWhereTheSelectionCanGo)
{
    struct Case
    {
        QList<DisplayItem *> selection;
        bool forward;
        bool backward;
    };
    // The two directions are judged from opposite ends of the selection: with both elements
    // selected, the upper one cannot go forward and the lower one cannot go back.
    const std::vector<Case> cases{
        {{}, false, false},
        {{lower}, true, false},
        {{upper}, false, true},
        // The topmost selected element is the top one: "Forward" has nowhere to go.
        {{lower, upper}, false, false},
    };
    for (const Case &c : cases) {
        controller->setSelectedObjects(c.selection);
        EXPECT_EQ(controller->validateToolbarItem(QStringLiteral("Forward")), c.forward);
        EXPECT_EQ(controller->validateToolbarItem(QStringLiteral("Front")), c.forward);
        EXPECT_EQ(controller->validateToolbarItem(QStringLiteral("Backward")), c.backward);
        EXPECT_EQ(controller->validateToolbarItem(QStringLiteral("Back")), c.backward);
        // A command that has nothing to do with stacking stays enabled, even with nothing
        // selected.
        EXPECT_TRUE(controller->validateToolbarItem(QStringLiteral("Print")));
    }
    EXPECT_FALSE(document->undoManager()->canUndo()) << "selecting is never a step";
}

TEST_F(DisplayItemControllerTest, AnElementAskingToBeSelectedOnThisPageIsSelectedAlone)
{
    controller->setSelectedObjects({lower});
    // The cast passes the address of the ManagedObject part, which can differ from the element's
    // own address in a class with several bases.
    NotificationCenter::defaultCenter().post(DisplayItemWantsSelectedNotification, static_cast<ManagedObject *>(upper));
    EXPECT_EQ(document->selectedDisplayItems(), QList<DisplayItem *>{upper});
    int unrelated = 0;
    // The address of a plain int matches no element: the controller has to leave the selection
    // alone and must not treat the address as an element.
    NotificationCenter::defaultCenter().post(DisplayItemWantsSelectedNotification, &unrelated);
    EXPECT_EQ(document->selectedDisplayItems(), QList<DisplayItem *>{upper});
}

TEST_F(DisplayItemControllerTest, SelectingOneElementAloneOrAddedKeepsPageOrderAndOnlyThePagesElements)
{
    using Selecting = DisplayItemController::Selecting;
    // Once it is off every page, this element serves for the rows whose item the page does not
    // hold.
    DisplayItem *gone = addElement(QRectF(400, 400, 50, 50));
    layout->removeDisplayItemsObject(gone, CalendarLayout::PageScope::AllPages);
    EventLoopTurn::finish();
    document->undoManager()->removeAllActions();
    struct Case
    {
        const char *name;
        QList<DisplayItem *> before;
        DisplayItem *item;
        Selecting how;
        QList<DisplayItem *> after;
    };
    // Selecting an element that is not on the page leaves the earlier selection standing, even
    // with Alone; it does not clear it.
    const std::vector<Case> cases{
        {"alone replaces", {lower}, upper, Selecting::Alone, {upper}},
        {"added joins in page order", {upper}, lower, Selecting::AddedToSelection, {lower, upper}},
        {"added when selected changes nothing", {lower, upper}, upper, Selecting::AddedToSelection, {lower, upper}},
        {"added to nothing", {}, upper, Selecting::AddedToSelection, {upper}},
        {"not on the page: alone", {lower}, gone, Selecting::Alone, {lower}},
        {"not on the page: added", {lower}, gone, Selecting::AddedToSelection, {lower}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        controller->setSelectedObjects(c.before);
        controller->selectItem(*c.item, c.how);
        // The selection is read both through the controller and from the document, so the two
        // cannot drift apart.
        EXPECT_EQ(controller->visibleSelectedDisplayItems(), c.after);
        EXPECT_EQ(document->selectedDisplayItems(), c.after);
        EXPECT_FALSE(document->undoManager()->canUndo()) << "selecting is no step";
    }
}

} // namespace
