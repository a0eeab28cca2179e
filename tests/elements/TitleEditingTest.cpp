#include "DisplayItemFixture.h"
#include "support/WidgetTitleEditorHost.h"
#include "elements/items/FieldEditorWatcher.h"
#include "elements/tokenviews/OVDateTokenTextView.h"

#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// An element titled "Plan" on a page shown in an active window.
class TitleEditingTest : public DisplayItemTest
{
protected:
    TitleEditingTest()
    {
        item->setTitle(QStringLiteral("Plan"));
        settle();
    }

    OVDateTokenTextView *begin(DisplayItem *element, TitleSelection selection = TitleSelection::Caret)
    {
        return element->titleEditing().beginTitleEditor(host, QRectF(20, 30, 120, 40), nullptr, selection);
    }

    void expectNoEditorLeft(DisplayItem *element)
    {
        EXPECT_FALSE(element->titleEditing().isEditingTitle());
        EXPECT_EQ(element->titleEditing().titleFieldEditor(), nullptr);
        EXPECT_EQ(host.visibleEditors(), 0);
        ASSERT_NE(host.editor, nullptr);
        EXPECT_FALSE(host.editor->hasFocus());
    }

    void expectNothingWritten()
    {
        EventLoopTurn::finish();
        EXPECT_EQ(item->title(), QStringLiteral("Plan"));
        EXPECT_FALSE(undoManager.canUndo());
    }

    WidgetTitleEditorHost host;
};

TEST_F(TitleEditingTest, TheEditorShowsTheTitleOverTheRectWithTheKeyboard)
{
    OVDateTokenTextView *editor = begin(item, TitleSelection::All);
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(editor->hasFocus());
    EXPECT_EQ(editor->geometry(), QRect(20, 30, 120, 40));
    EXPECT_EQ(editor->attributedString().string(), QStringLiteral("Plan"));
    EXPECT_EQ(editor->selectedRange().length, 4);
    EXPECT_EQ(item->titleEditing().targetTitleEditableObject(), item);

    item->titleEditing().beginTitleEditor(host, QRectF(), nullptr, TitleSelection::Caret);
    const QRectF text = item->rects().insetRectForCornerCurvatureAndMargins(item->geometry().visBounds());
    EXPECT_EQ(editor->geometry(), text.toAlignedRect()) << "no rect: over the element's text";

    item->titleEditing().updateFieldEditorFrame(QRect(20, 30, 120, 40));
    item->titleEditing().updateFieldEditorFrame({.width = 200});
    EXPECT_EQ(editor->geometry(), QRect(20, 30, 200, 40)) << "a component left out is kept";
    item->titleEditing().updateFieldEditorFrame(QRect(-1, -1, 120, 40));
    EXPECT_EQ(editor->geometry(), QRect(-1, -1, 120, 40)) << "-1 is a position like any other";
}

TEST_F(TitleEditingTest, ShiftReturnStartsALineAndReturnOrKeypadEnterWritesTheTitleBackAsOneStep)
{
    for (const auto &[key, modifiers] : {std::pair{Qt::Key_Return, Qt::KeyboardModifiers()},
                                         std::pair{Qt::Key_Enter, Qt::KeyboardModifiers(Qt::KeypadModifier)}}) {
        SCOPED_TRACE(key);
        const std::string before = snapshot(*item);
        OVDateTokenTextView *editor = begin(item);
        QTest::keyClicks(editor, QStringLiteral("s"));
        QTest::keyClick(editor, Qt::Key_Return, Qt::ShiftModifier);
        EXPECT_TRUE(item->titleEditing().isEditingTitle()) << "Shift-Return is no end of the edit";
        QTest::keyClicks(editor, QStringLiteral("B"));
        QTest::keyClick(editor, key, modifiers);

        expectNoEditorLeft(item);
        EXPECT_EQ(item->title(), QStringLiteral("Plans\nB"));
        expectOneUndoStep(before, "DisplayItemEditTitleActionName");
        undoManager.undo();
    }
}

TEST_F(TitleEditingTest, LosingTheKeyboardWritesTheTitleBack)
{
    const std::string before = snapshot(*item);
    OVDateTokenTextView *editor = begin(item);
    QTest::keyClicks(editor, QStringLiteral("!"));
    host.otherField->setFocus(Qt::MouseFocusReason);

    expectNoEditorLeft(item);
    EXPECT_EQ(item->title(), QStringLiteral("Plan!"));
    expectOneUndoStep(before, "DisplayItemEditTitleActionName");
}

TEST_F(TitleEditingTest, AClickElsewhereUnderARealEventLoopWritesBackAndLeavesNoWatcher)
{
    OVDateTokenTextView *editor = begin(item);
    QTest::keyClicks(editor, QStringLiteral("!"));
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
        QTest::mouseClick(host.otherField, Qt::LeftButton);
        QTimer::singleShot(0, &loop, &QEventLoop::quit);
    });
    loop.exec();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    expectNoEditorLeft(item);
    EXPECT_EQ(item->title(), QStringLiteral("Plan!"));
    EXPECT_TRUE(editor->findChildren<FieldEditorWatcher *>().isEmpty()) << "the ended edit's watcher went";
}

TEST_F(TitleEditingTest, EscapeAndTheLayoutsCancelRequestWriteNothing)
{
    OVDateTokenTextView *editor = begin(item);
    QTest::keyClicks(editor, QStringLiteral("xyz"));
    QTest::keyClick(editor, Qt::Key_Escape);
    expectNoEditorLeft(item);
    expectNothingWritten();

    editor = begin(item);
    QTest::keyClicks(editor, QStringLiteral("xyz"));
    NotificationCenter::defaultCenter().post(DisplayItemCancelTitleEditRequestedNotification);
    expectNoEditorLeft(item);
    expectNothingWritten();
}

TEST_F(TitleEditingTest, AnEditThatChangedNothingLeavesNoUndoStep)
{
    OVDateTokenTextView *editor = begin(item);
    QTest::keyClick(editor, Qt::Key_Enter, Qt::KeypadModifier);
    expectNoEditorLeft(item);
    expectNothingWritten();

    editor = begin(item);
    QTest::keyClicks(editor, QStringLiteral("x"));
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClick(editor, Qt::Key_Enter, Qt::KeypadModifier);
    expectNothingWritten();
}

TEST_F(TitleEditingTest, AMenuOverTheEditorOrAnotherWindowLeavesTheEditRunning)
{
    OVDateTokenTextView *editor = begin(item);
    for (const Qt::FocusReason reason : {Qt::PopupFocusReason, Qt::ActiveWindowFocusReason}) {
        QFocusEvent focusOut(QEvent::FocusOut, reason);
        QApplication::sendEvent(editor, &focusOut);
        EXPECT_TRUE(item->titleEditing().isEditingTitle()) << reason;
    }
}

TEST_F(TitleEditingTest, DeletingTheElementWhileEditingEndsTheEditUnwritten)
{
    OVDateTokenTextView *editor = begin(item);
    QTest::keyClicks(editor, QStringLiteral("xyz"));
    context.deleteObject(item);
    expectNoEditorLeft(item);
    EventLoopTurn::finish();
    undoManager.undo();
    EXPECT_EQ(item->title(), QStringLiteral("Plan")) << "the deletion alone was undone";
}

TEST_F(TitleEditingTest, ClosingTheDocumentOrTheViewWhileEditingLeavesNothingBehind)
{
    {
        OVManagedObjectContext closing;
        auto *element = closing.insertNewObject<DisplayItem>(DisplayItemEntity);
        QTest::keyClicks(begin(element), QStringLiteral("xyz"));
    }
    EXPECT_EQ(host.visibleEditors(), 0);

    auto view = std::make_unique<WidgetTitleEditorHost>();
    item->titleEditing().beginTitleEditor(*view, QRectF(), nullptr, TitleSelection::Caret);
    ASSERT_TRUE(item->titleEditing().isEditingTitle());
    view.reset();
    EXPECT_FALSE(item->titleEditing().isEditingTitle());
    EXPECT_EQ(item->titleEditing().titleFieldEditor(), nullptr);
    expectNothingWritten();
}

TEST_F(TitleEditingTest, TheViewsOneEditorServesOneEditAtATime)
{
    DisplayItem *other = newItem();
    settle();
    QTest::keyClicks(begin(item), QStringLiteral("!"));
    OVDateTokenTextView *editor = begin(other);
    EXPECT_EQ(item->title(), QStringLiteral("Plan!")) << "the first edit lost the editor as if the keyboard";
    EXPECT_FALSE(item->titleEditing().isEditingTitle());
    EXPECT_TRUE(other->titleEditing().isEditingTitle());
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(editor->attributedString().string().isEmpty());
}

TEST_F(TitleEditingTest, ACopiedAttributeEndsTheEditUnlessHeldBack)
{
    begin(item);
    item->setLocked(true);
    EXPECT_TRUE(item->titleEditing().isEditingTitle()) << "the lock is no part of the dictionary form";
    item->setLeftMargin(9);
    expectNoEditorLeft(item);

    begin(item);
    {
        const NestingCounter::Scope keepEditing = item->titleEditing().suppressingEndEditForChange();
        item->setLeftMargin(10);
        EXPECT_TRUE(item->titleEditing().isEditingTitle());
    }
    item->setFillColor(Qt::blue);
    expectNoEditorLeft(item);
}

} // namespace
