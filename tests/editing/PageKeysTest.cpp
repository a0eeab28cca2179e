/*
 * Drives calendar windows with key presses, menu commands and font changes, and checks the
 * selected notes and the undo history afterwards. The tests that read the history first add notes,
 * select them and settle the window, so that it starts empty. After the action a turn of the event
 * loop lets pending changes be made, and only then are places, fonts and undo names read. An undo
 * at the end shows that the action was one step.
 */
#include "PageEditingFixture.h"

#include "model/UndoActionNames.h"
#include "platform/strings/LocalizedString.h"

#include <string>

namespace {

class PageKeysTest : public PageEditingFixture
{
};

std::string placeOf(const DisplayItem &item)
{
    // The conversion drops the fraction, so 101.4 reads as 101 and only whole points are compared.
    return std::to_string(int(item.x())) + "," + std::to_string(int(item.y()));
}

} // namespace

// Each case opens a window of its own, so no case sees the notes or the history of another.
TEST_F(PageKeysTest, KeysDeleteOrNudgeTheSelectionOneUndoStepAPress)
{
    struct Case
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool firstLocked;
        // The elements' places after the press; empty: deleted.
        std::string first;
        // Read only when `first` is not empty; an empty `first` stands for both notes being
        // deleted.
        std::string second;
        const char *undoName; // null: no step
    };
    // The notes start at 100,100 and 300,100: Right gives x 101 and 301, Shift with Right 110 and
    // 310, and Shift with Up takes y from 100 to 90.
    const std::vector<Case> cases{
        {Qt::Key_Right, Qt::NoModifier, false, "101,100", "301,100", "DragSelectionActionName"},
        {Qt::Key_Right, Qt::ShiftModifier, false, "110,100", "310,100", "DragSelectionActionName"},
        // Ten only with Shift alone.
        {Qt::Key_Right, Qt::ShiftModifier | Qt::AltModifier, false, "101,100", "301,100", "DragSelectionActionName"},
        {Qt::Key_Left, Qt::NoModifier, false, "99,100", "299,100", "DragSelectionActionName"},
        {Qt::Key_Up, Qt::ShiftModifier, false, "100,90", "300,90", "DragSelectionActionName"},
        // A locked element stays where it is.
        {Qt::Key_Down, Qt::NoModifier, true, "100,100", "300,101", "DragSelectionActionName"},
        {Qt::Key_Delete, Qt::NoModifier, false, "", "", "DeleteUndoActionName"},
        {Qt::Key_Backspace, Qt::NoModifier, false, "", "", "DeleteUndoActionName"},
        // With a modifier the delete keys do nothing.
        {Qt::Key_Delete, Qt::ControlModifier, false, "100,100", "300,100", nullptr},
        {Qt::Key_Backspace, Qt::MetaModifier, false, "100,100", "300,100", nullptr},
        {Qt::Key_Backspace, Qt::ShiftModifier, false, "100,100", "300,100", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QKeySequence(c.key | c.modifiers).toString().toStdString());
        CalendarWindow &window = openWindow();
        Note *first = addNote(window, QRectF(100, 100, 80, 40));
        Note *second = addNote(window, QRectF(300, 100, 80, 40));
        first->setLocked(c.firstLocked);
        select(window, {first, second});
        // Anything the set-up left in the history would make canUndo() true below, even for a
        // press that does nothing.
        settle(window);

        QTest::keyClick(&view(window), c.key, c.modifiers);
        EventLoopTurn::finish();
        UndoManager &undo = *window.document().undoManager();
        const QList<DisplayItem *> onPage = layoutOf(window).displayItemsOnPage(layoutOf(window).currentPage());
        if (c.first.empty()) {
            EXPECT_TRUE(onPage.isEmpty());
        } else {
            EXPECT_EQ(placeOf(*first), c.first);
            EXPECT_EQ(placeOf(*second), c.second);
        }
        EXPECT_EQ(undo.canUndo(), c.undoName != nullptr);
        if (c.undoName) {
            EXPECT_EQ(undo.undoActionName(), localizedUndoActionName(c.undoName));
        }
        // Runs in the cases without a step too, where it must change nothing. After a delete the
        // same pointers are read again, so undo has to bring back the same objects.
        undo.undo();
        EventLoopTurn::finish();
        EXPECT_EQ(placeOf(*first), "100,100");
        EXPECT_EQ(layoutOf(window).displayItemsOnPage(layoutOf(window).currentPage()).size(), 2);
    }
}

// Three presses go from 100 to 103 and one undo must give 102; presses merged into one step would
// give 100.
TEST_F(PageKeysTest, EachArrowPressIsAStepOfItsOwn)
{
    CalendarWindow &window = openWindow();
    Note *note = addNote(window, QRectF(100, 100, 80, 40));
    select(window, {note});
    settle(window);
    for (int press = 0; press < 3; ++press) {
        QTest::keyClick(&view(window), Qt::Key_Right);
        EventLoopTurn::finish();
    }
    EXPECT_EQ(placeOf(*note), "103,100");
    window.document().undoManager()->undo();
    EventLoopTurn::finish();
    EXPECT_EQ(placeOf(*note), "102,100");
}

TEST_F(PageKeysTest, TheEditMenuFollowsTheSelectionAndTheClipboard)
{
    CalendarWindow &window = openWindow();
    Note *note = addNote(window, QRectF(100, 100, 80, 40));
    const CommandRouter &router = window.router();
    const auto enabled = [&router](const char *command) { return router.validate(QLatin1String(command)).enabled; };

    // The clipboard is shared by the whole application, so it is emptied before paste: is expected
    // to be off.
    QApplication::clipboard()->clear();
    EXPECT_FALSE(enabled("copy:"));
    EXPECT_FALSE(enabled("cut:"));
    EXPECT_FALSE(enabled("delete:"));
    EXPECT_FALSE(enabled("paste:"));
    EXPECT_TRUE(enabled("selectAll:"));

    select(window, {note});
    EXPECT_TRUE(enabled("copy:"));
    EXPECT_TRUE(enabled("cut:"));
    EXPECT_TRUE(enabled("delete:"));
    EXPECT_TRUE(enabled("alignCenter:"));

    // A locked element is not cut, but may be copied and deleted.
    note->setLocked(true);
    EXPECT_FALSE(enabled("cut:"));
    EXPECT_TRUE(enabled("copy:"));
    EXPECT_TRUE(enabled("delete:"));

    ASSERT_TRUE(router.perform(QStringLiteral("copy:")));
    EXPECT_TRUE(enabled("paste:"));
}

TEST_F(PageKeysTest, TheFontPanelChangesEverySelectedElementAsOneStep)
{
    CalendarWindow &window = openWindow();
    Note *first = addNote(window, QRectF(100, 100, 80, 40));
    Note *second = addNote(window, QRectF(300, 100, 80, 40));
    DisplayItemController &items = window.displayItemController();
    EXPECT_FALSE(items.font().has_value()) << "nothing selected";
    select(window, {first, second});
    settle(window);
    // A new note's title has no font of its own: the panel shows the one it is drawn in.
    ASSERT_EQ(items.font(), first->titleFont());
    const QFont before = first->titleFont();
    // QFont gives -1 as the point size of a font set in pixels, and the chosen size is built on
    // this one.
    ASSERT_GT(before.pointSizeF(), 0);
    // Seven more than the whole part differs from the present size, as 12.5 becomes 19, so the old
    // font cannot pass for the chosen one.
    const QFont chosen(QStringLiteral("DejaVu Sans"), int(before.pointSizeF()) + 7);

    items.changeFont(chosen);
    EventLoopTurn::finish();
    EXPECT_EQ(first->font(), chosen);
    EXPECT_EQ(second->font(), chosen);
    EXPECT_EQ(items.font(), chosen);
    UndoManager &undo = *window.document().undoManager();
    EXPECT_EQ(undo.undoActionName(), localizedUndoActionName("ChangeFontActionName"));
    undo.undo();
    EventLoopTurn::finish();
    // The notes began without a font of their own, so the font they are drawn in is what is
    // compared.
    EXPECT_EQ(first->titleFont(), before);
    EXPECT_EQ(second->titleFont(), before);
    EXPECT_FALSE(undo.canUndo()) << "one step for both";
}
