/*
 * Tests the element pane's Size tab: typed lengths and angles, the lock button, sizing to a
 * picture, and when an unfinished edit is written. The panel shows inches while the model stores
 * 72 units to the inch, so typed and stored numbers differ throughout. Tests type into a field or
 * click a button, turn the event loop, and compare both elements, the control's display and the
 * undo stack. The last two leave out Return and check the other ways a pending edit is committed.
 */
#include "PanelFixture.h"

#include "model/CalendarImage.h"
#include "model/UndoActionNames.h"
#include "panels/BoundCheckBox.h"
#include "panels/BoundTextField.h"
#include "panels/ElementSizeTab.h"
#include "panels/PanelHeaderButton.h"
#include "platform/strings/LocalizedString.h"

#include <QImage>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Two elements of different widths selected, the panel on the Size tab,
// lengths shown in inches.
class ElementSizeTabTest : public PanelTest
{
protected:
    ElementSizeTabTest()
    {
        // Set before the panel is made, so the fields start out in inches.
        settings().setInteger(1, OVDisplayUnits);
        first = newElement();
        first->setWidth(100);
        second = newElement();
        // Different from the first width so that the width field starts with mixed values.
        second->setWidth(60);
        settle();
        document.setSelectedDisplayItems({first, second});
        panel = registry->makeNewPanelAndShow(true);
        panel->goToPaneTab(ElementInspectorPane, 1);
        EventLoopTurn::finish();
        tab = panel->elementSizeTab();
    }

    void type(QLineEdit *field, const QString &text)
    {
        // Selecting the old text makes the typed keys replace it. Return commits, and the turn
        // lets the field show what the model then holds.
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
        EventLoopTurn::finish();
    }

    // Constructed before the constructor body runs, and so before the body changes the display
    // unit.
    const ScopedUserSetting keptUnits{OVDisplayUnits};
    DisplayItem *first = nullptr;
    DisplayItem *second = nullptr;
    Panel *panel = nullptr;
    ElementSizeTab *tab = nullptr;
};

} // namespace

TEST_F(ElementSizeTabTest, ATypedWidthChangesEverySelectedElementAsOneNamedStep)
{
    BoundTextField *width = tab->widthField();
    // Widths of 100 and 60 have no common value to show, so the field is empty and the placeholder
    // speaks for it. It stays enabled, because one width may be given to both.
    EXPECT_TRUE(width->text().isEmpty());
    EXPECT_EQ(width->placeholderText(), ovString(QStringLiteral("MultipleValuesPlaceholder")));
    ASSERT_TRUE(width->isEnabled());

    type(width, QStringLiteral("2"));
    // 2 inches times 72 is 144, and the committed text is rewritten with two decimals and its
    // unit.
    EXPECT_EQ(first->width(), 144);
    EXPECT_EQ(second->width(), 144);
    EXPECT_EQ(width->text(), QStringLiteral("2.00 in"));
    EXPECT_EQ(undo()->undoActionName(), localizedUndoActionName("DisplayItemWidthActionName"));

    undo()->undo();
    EventLoopTurn::finish();
    EXPECT_EQ(first->width(), 100);
    EXPECT_EQ(second->width(), 60);
    EXPECT_FALSE(undo()->canUndo()) << "both elements changed in one step";
    EXPECT_TRUE(width->text().isEmpty()) << "undo shows the two widths again";

    document.setSelectedDisplayItems({first});
    EventLoopTurn::finish();
    // 100 / 72 is 1.388..., rounded to 1.39.
    EXPECT_EQ(width->text(), QStringLiteral("1.39 in"));

    document.setSelectedDisplayItems({});
    EventLoopTurn::finish();
    EXPECT_FALSE(width->isEnabled());
    EXPECT_EQ(width->placeholderText(), ovString(QStringLiteral("NoSelectionPlaceholder")));
}

TEST_F(ElementSizeTabTest, SizeToPictureGivesEachUnlockedElementItsPicturesSizeAsOneStep)
{
    QPushButton *button = tab->sizeToPictureButton();
    EXPECT_FALSE(button->isEnabled()) << "no picture yet";

    // Must outlive the calls that load the pictures, as its destructor deletes the folder with the
    // files in it.
    const QTemporaryDir folder;
    const auto pictureFile = [&folder](const char *name, QSize size) {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        const QString path = folder.filePath(QLatin1String(name));
        EXPECT_TRUE(picture.save(path));
        return path;
    };
    first->changePicture(pictureFile("wide.png", QSize(40, 25)));
    settle();
    EXPECT_TRUE(button->isEnabled()) << "one of the two has a picture";
    // The expected size is taken from the image, not from the 40 x 25 pixels, since the native
    // size may also depend on the picture's resolution.
    const QSizeF firstNative = first->backgroundImage()->nativeImageSize();
    ASSERT_FALSE(firstNative.isEmpty());

    // Drops the steps left by preparing the picture, so that the canUndo() check after one undo
    // counts the button's work alone.
    undo()->removeAllActions();
    button->click();
    EventLoopTurn::finish();
    EXPECT_FLOAT_EQ(first->width(), float(firstNative.width()));
    EXPECT_FLOAT_EQ(first->height(), float(firstNative.height()));
    EXPECT_EQ(second->width(), 60) << "an element without a picture keeps its size";
    EXPECT_EQ(undo()->undoActionName(), localizedUndoActionName("SizeToPictureActionName"));
    undo()->undo();
    EventLoopTurn::finish();
    EXPECT_EQ(first->width(), 100);
    EXPECT_FALSE(undo()->canUndo()) << "width and height in one step";

    second->changePicture(pictureFile("tall.png", QSize(20, 50)));
    // Both elements have a picture now, so the lock is the one reason left for the first to keep
    // its width of 100.
    first->setLocked(true);
    settle();
    undo()->removeAllActions();
    button->click();
    EventLoopTurn::finish();
    EXPECT_EQ(first->width(), 100) << "a locked element keeps its size";
    const QSizeF secondNative = second->backgroundImage()->nativeImageSize();
    EXPECT_FLOAT_EQ(second->width(), float(secondNative.width()));
    EXPECT_FLOAT_EQ(second->height(), float(secondNative.height()));

    document.setSelectedDisplayItems({first});
    EventLoopTurn::finish();
    // The button needs at least one selected element that has a picture and is not locked. The
    // first has the picture but fails on the lock.
    EXPECT_FALSE(button->isEnabled()) << "the one selected is locked";
    document.setSelectedDisplayItems({});
    EventLoopTurn::finish();
    EXPECT_FALSE(button->isEnabled());
}

TEST_F(ElementSizeTabTest, TextThatIsNoLengthOrNoSizeIsRefused)
{
    document.setSelectedDisplayItems({first});
    EventLoopTurn::finish();
    const struct
    {
        const char *field;
        const char *typed;
    } cases[] = {
        {"width", "wide"}, {"width", "0"}, {"height", "-1 in"}, {"x", ""}, {"rotation", "a quarter"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed);
        // Fields are found by object name, so renaming one in the tab breaks its row here; the
        // assertion stops the test before the null pointer is used.
        auto *field = tab->findChild<BoundTextField *>(QString::fromLatin1(c.field));
        ASSERT_NE(field, nullptr);
        // Read before typing, since a refusal is recognised by this same text coming back.
        const QString shown = field->text();
        type(field, QString::fromLatin1(c.typed));
        EXPECT_EQ(field->text(), shown) << "the field shows the model's value again";
        EXPECT_FALSE(undo()->canUndo()) << "nothing was written";
    }
}

TEST_F(ElementSizeTabTest, RotationShowsAsTheUserCountsIt)
{
    document.setSelectedDisplayItems({first});
    first->setRotation(90);
    settle();
    // The display counts the opposite way round from the model: 360 - 90 is 270. The same rule
    // applies to input, so typing 45 stores 360 - 45 = 315.
    EXPECT_EQ(tab->rotationField()->text(), QStringLiteral("270.0\u00B0"));
    type(tab->rotationField(), QStringLiteral("45"));
    EXPECT_EQ(first->rotation(), 315);
    EXPECT_EQ(undo()->undoActionName(), localizedUndoActionName("DisplayItemRotationActionName"));
}

TEST_F(ElementSizeTabTest, TheLockButtonLocksEverySelectedElementAndTheFieldsFollow)
{
    BoundCheckBox *lock = tab->lockButton();
    ASSERT_TRUE(lock->isEnabled());
    // Starts with both elements unlocked, so one click has to lock both.
    lock->click();
    EventLoopTurn::finish();
    EXPECT_TRUE(first->locked());
    EXPECT_TRUE(second->locked());
    EXPECT_EQ(undo()->undoActionName(), localizedUndoActionName("ChangeLockActionName"));
    EXPECT_FALSE(tab->widthField()->isEnabled()) << "a locked element's size takes no input";

    undo()->undo();
    EventLoopTurn::finish();
    EXPECT_FALSE(first->locked());
    // Undo goes straight to the model, so this checks that the button and the fields follow a
    // change they did not make.
    EXPECT_EQ(lock->checkState(), Qt::Unchecked);
    EXPECT_TRUE(tab->widthField()->isEnabled());
}

TEST_F(ElementSizeTabTest, AClickElsewhereInThePanelCommitsTheFieldBeingEdited)
{
    PanelWindow *window = panel->window();
    window->activateWindow();
    // A widget has keyboard focus only in an active window, so hasFocus() below would fail without
    // this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    BoundTextField *height = tab->heightField();
    height->setFocus();
    ASSERT_TRUE(height->hasFocus());
    height->selectAll();
    QTest::keyClicks(height, QStringLiteral("3"));
    // 3 inches would be 216. The old height is not needed; it is enough that the typed value has
    // not arrived.
    EXPECT_NE(first->height(), 216) << "typing alone writes nothing";

    QTest::mouseClick(height, Qt::LeftButton);
    EXPECT_NE(first->height(), 216) << "a click in the field itself goes on editing";

    // A pane button takes no focus of its own when clicked.
    const QSignalSpy pageEditingEnded(&document, &CalendarDocument::textEditingMustEnd);
    // With no focus change to end the edit, the click itself has to. Both elements then get 3 x 72
    // = 216, and the document's signal is expected from the same click.
    QTest::mouseClick(panel->paneButton(ElementInspectorPane), Qt::LeftButton);
    EXPECT_EQ(first->height(), 216);
    EXPECT_EQ(second->height(), 216);
    EXPECT_FALSE(pageEditingEnded.isEmpty()) << "an edit on the page ends too";
}

TEST_F(ElementSizeTabTest, EndingTextEditingBeforeASaveWritesTheFieldBeingEdited)
{
    PanelWindow *window = panel->window();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    BoundTextField *x = tab->xField();
    x->setFocus();
    x->selectAll();
    QTest::keyClicks(x, QStringLiteral("1"));
    // The value is checked without turning the loop, because a save that follows must already find
    // it in the model. 1 inch is stored as 72 on both elements.
    registry->endTextEditing();
    EXPECT_EQ(first->x(), 72);
    EXPECT_EQ(second->x(), 72);
}
