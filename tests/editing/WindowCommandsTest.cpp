/*
 * Drives a whole calendar window through its command router and checks what each command changed,
 * where it went and how it can be undone. The fixture builds the window with a known document, and
 * the tests then move the keyboard focus, set a selection, and perform or validate commands by
 * name. Focus decides whether the page's elements, the events list or a text editor receives a
 * command, so it's set before the command is sent. The event loop is run between steps, because
 * many effects arrive a turn later. The font and colour panels are shared between tests and
 * therefore outlive a single window.
 */
#include "support/CalendarDocumentFixture.h"

#include "document/CalendarLayout.h"
#include "document/commands/ElementType.h"
#include "editing/CalendarView.h"
#include "editing/DisplayItemController.h"
#include "editing/OVScrollView.h"
#include "editing/PageViewHooks.h"
#include "editing/eventlist/CalendarEventArrayController.h"
#include "editing/eventlist/EventTableView.h"
#include "editing/window/CalendarWindow.h"
#include "editing/window/EventListWindowPart.h"
#include "elements/items/Note.h"
#include "elements/tokenviews/OVDateTokenTextView.h"
#include "model/CalendarEvent.h"
#include "model/Event.h"
#include "model/ModelConstants.h"
#include "platform/prompt/ScopedPrompter.h"
#include "platform/prompt/ScriptedPrompter.h"
#include "support/OneUndoStep.h"
#include "support/QStringPrinting.h"
#include "support/QuietWindowHost.h"
#include "support/RenderOutput.h"
#include "support/ScopedUserSetting.h"
#include "widgets/fontcolor/FontAndColorPanels.h"
#include "widgets/toolbar/KWToolbar.h"
#include "widgets/toolbar/KWToolbarItem.h"

#include <QApplication>
#include <QColorDialog>
#include <QFontDialog>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

// A window on a 2008 document with three notes on its first page and two
// events in its list, which is shown.
class WindowCommandsTest : public ::testing::Test
{
protected:
    // Builds the document completely before the window takes it over. The notes come last, because
    // they are added through the window's own element controller.
    WindowCommandsTest()
    {
        // The setting guard is a member, so it already exists when this body runs and the write
        // falls within its lifetime.
        UserSettings::standard().setInteger(7, EventListShownTypes);
        std::unique_ptr<CalendarDocument> made = calendarDocument(12);
        made->settings().setEventTableShowing(true);
        // Gives two events on 3 and 10 January. The tests count on there being two rows, with
        // eventAt(0) and eventAt(1) being different events.
        for (const auto &[title, day] : {std::pair{"Alpha", 3}, std::pair{"Bravo", 10}}) {
            auto *event = made->managedObjectContext()->insertNewObject<CalendarEvent>(CalendarEventEntity);
            event->setupAfterInsert();
            event->setupAppearanceAfterInsert();
            made->calendar()->addEventsObject(event);
            event->setStartDate(CalendarDate(2008, 1, day));
            event->setTitle(QString::fromLatin1(title));
        }
        EventLoopTurn::finish();
        window = new CalendarWindow(std::move(made), host);
        window->resize(1000, 700);
        window->show();
        // An ASSERT returns from the function it stands in, which a constructor doesn't allow, so
        // this is an EXPECT.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        for (int i = 0; i < 3; ++i)
            elements().addDisplayItemOfType(int(ElementType::Note));
        focusPage();
        EventLoopTurn::finish();
        // Drops the undo steps of the setup, so that canUndo and the undo names in the tests speak
        // about the test's own commands.
        document().undoManager()->removeAllActions();
    }
    ~WindowCommandsTest() override
    {
        // The panels are shared, and the tests open them with a toggle command. A panel left open
        // here would be closed by the next test's first toggle.
        FontAndColorPanels::shared().fontPanel()->hide();
        FontAndColorPanels::shared().colorPanel()->hide();
        // The window was made with the host, so it's deleted in the body, before the host and the
        // prompter members are destroyed.
        delete window;
        EventLoopTurn::finish();
    }

    CalendarDocument &document() { return window->document(); }
    DisplayItemController &elements() { return window->displayItemController(); }
    CalendarView &page() { return window->scrollView()->calendarView(); }
    EventTableView &table() { return *window->eventList().table(); }
    // Notes run from back to front: index 0 is the backmost, index 2 the frontmost. The list is
    // read anew at each call, so after a stacking command the same index can name another note.
    QList<DisplayItem *> notes() { return elements().visibleDisplayItems(); }
    void focusPage()
    {
        // A font or colour panel may be the active window, and a widget gets the keyboard only in
        // the active one.
        window->activateWindow();
        page().setFocus();
        QApplication::processEvents();
    }
    void focusList()
    {
        table().setFocus();
        QApplication::processEvents();
    }
    // The answer depends on the focus and selection at the moment of the call, so both have to be
    // set first.
    bool enabled(const char *command) { return window->router().validate(QLatin1String(command)).enabled; }
    QString title(const char *command) { return window->router().validate(QLatin1String(command)).title.value_or(QString()); }

    ScopedUserSetting shownTypes{EventListShownTypes};
    ScriptedPrompter prompter;
    // Takes the prompter above it, so it must be declared after it. Members are destroyed in
    // reverse order, which ends this one first.
    ScopedPrompter scripted{prompter};
    QuietWindowHost host;
    CalendarWindow *window = nullptr;
};

} // namespace

TEST_F(WindowCommandsTest, CommandsGoToTheViewWithTheKeyboard)
{
    // Select All: the page's elements, the list's events, or a title's text.
    focusPage();
    // Starts from an empty selection, so the three elements counted below can come only from the
    // command.
    elements().setSelectedObjects({});
    ASSERT_TRUE(window->router().perform(QStringLiteral("selectAll:")));
    EXPECT_EQ(elements().visibleSelectedDisplayItems().size(), 3);
    // The same command must leave the events alone while the page has the keyboard.
    EXPECT_TRUE(document().selectedEvents().isEmpty());

    focusList();
    ASSERT_TRUE(window->router().perform(QStringLiteral("selectAll:")));
    EXPECT_EQ(document().selectedEvents().size(), 2);

    // The search field: its own text.
    auto *search = window->findChild<QLineEdit *>(QStringLiteral("SearchField"));
    ASSERT_NE(search, nullptr);
    search->setText(QStringLiteral("Alp"));
    search->setFocus();
    QApplication::processEvents();
    // Clears whatever selection the focus change may have made, so that the selected "Alp" is the
    // work of the command.
    search->deselect();
    ASSERT_TRUE(window->router().perform(QStringLiteral("selectAll:")));
    EXPECT_EQ(search->selectedText(), QStringLiteral("Alp"));
    EXPECT_FALSE(enabled("changeFont:")) << "a plain field has no fonts";
    // The font check below reads eventAt(1), which needs both events in the list, so the search
    // text is taken out first.
    search->clear();

    // A font: every selected element, or every selected event.
    QFont chosen(QStringLiteral("DejaVu Serif"), 31);
    // The command carries no font of its own. The panel is given one beforehand, and 31 points is
    // a size the untouched items are checked not to have.
    FontAndColorPanels::shared().showFont(chosen);
    focusPage();
    // The middle note stays out of the selection and serves as the control: it must not get the
    // new size.
    elements().setSelectedObjects({notes()[0], notes()[2]});
    ASSERT_TRUE(window->router().perform(QStringLiteral("changeFont:")));
    EventLoopTurn::finish();
    EXPECT_EQ(notes()[0]->font().value_or(QFont()).pointSize(), 31);
    EXPECT_EQ(notes()[2]->font().value_or(QFont()).pointSize(), 31);
    EXPECT_NE(notes()[1]->font().value_or(QFont()).pointSize(), 31);
    EXPECT_EQ(document().undoManager()->undoActionName(), localizedUndoActionName("ChangeFontActionName"));

    focusList();
    // Takes the second event, so that a command which wrongly went to the first row, or to both,
    // would show.
    document().setSelectedEvents({window->eventList().controller().eventAt(1)});
    ASSERT_TRUE(window->router().perform(QStringLiteral("changeFont:")));
    EventLoopTurn::finish();
    auto *second = window->eventList().controller().eventAt(1);
    auto *first = window->eventList().controller().eventAt(0);
    EXPECT_EQ(second->font().value_or(QFont()).pointSize(), 31);
    EXPECT_NE(first->font().value_or(QFont()).pointSize(), 31);

    // Without a selection there is nothing to change.
    document().setSelectedEvents({});
    // The list still has the keyboard here, so this is about the events. After focusPage the same
    // question is asked about the elements.
    EXPECT_FALSE(enabled("changeFont:"));
    focusPage();
    elements().setSelectedObjects({});
    EXPECT_FALSE(enabled("changeFont:"));
}

// One finished colour of the colour panel is one undo step. "#cc0000" typed
// key by key into its HTML field passes "#cc0", a colour of its own: the
// events in the list take the colour once, on Return, and one undo brings
// back their colour from before. A drag over the colour field gives them
// many colours, and one undo takes the whole drag back.
TEST_F(WindowCommandsTest, TheColourPanelGivesTheSelectionATypedColourOnReturnAndADragAsOneStep)
{
    FontAndColorPanels &panels = FontAndColorPanels::shared();
    // The panel has to be open before its parts are searched for and typed into.
    ASSERT_TRUE(window->router().perform(QStringLiteral("toggleColorPanel:")));
    QColorDialog &panel = *panels.colorPanel();
    QLineEdit *html = nullptr;
    // The HTML field has no public accessor, so it's found through its label. The labels of the
    // number fields have spin boxes as buddies, which the cast turns into null.
    for (const QLabel *label : panel.findChildren<QLabel *>())
        if (auto *field = qobject_cast<QLineEdit *>(label->buddy()))
            html = field;
    ASSERT_NE(html, nullptr);
    QWidget *field = nullptr;
    // The colour field's class is private to Qt and can't be named in a cast, so its class name is
    // compared as text.
    for (QWidget *part : panel.findChildren<QWidget *>())
        if (QLatin1String(part->metaObject()->className()) == QLatin1String("QColorPicker"))
            field = part;
    ASSERT_NE(field, nullptr);
    const auto settle = [this] {
        EventLoopTurn::finish();
        QApplication::processEvents();
    };

    // With the list focused, Select All picks the two events and not the notes.
    focusList();
    ASSERT_TRUE(window->router().perform(QStringLiteral("selectAll:")));
    settle();
    document().undoManager()->removeAllActions();
    // Puts the colours into one string, each followed by a space, so two events give "#cc0000
    // #cc0000 ". An event without a colour reads as "#000000".
    const auto eventColours = [this] {
        std::string text;
        for (ManagedObject *object : document().selectedEvents())
            text += dynamic_cast<Event *>(object)->color().value_or(QColor()).name().toStdString() + " ";
        return text;
    };
    const std::string before = eventColours();
    html->setFocus();
    html->selectAll();
    // Settles after every key, so a colour given too early would have arrived by the check below.
    // After four keys the text "#cc0" already reads as #cccc00.
    for (const QChar key : QStringLiteral("#cc0000")) {
        QTest::keyClick(html, key.toLatin1());
        settle();
    }
    EXPECT_EQ(eventColours(), before) << "nothing while the colour is typed";
    QTest::keyClick(html, Qt::Key_Return);
    settle();
    EXPECT_EQ(eventColours(), "#cc0000 #cc0000 ");
    expectOneUndoStep(*document().undoManager(), eventColours, before, "ChangeColorActionName");

    document().undoManager()->removeAllActions();
    // Reads the colours again as the starting point of the drag, whatever the undo check before it
    // left behind.
    const std::string undragged = eventColours();
    // The drag starts at (10, 10) and goes through (30, 20), (50, 30) and (70, 40) to (90, 50).
    // Settling after each move delivers the colours one by one, which is what could split them
    // into several undo steps.
    QTest::mousePress(field, Qt::LeftButton, {}, QPoint(10, 10));
    settle();
    for (int step = 1; step <= 4; ++step) {
        QTest::mouseMove(field, QPoint(10 + 20 * step, 10 + 10 * step));
        settle();
    }
    // Releases where the last move ended, so that the release itself brings no further place.
    QTest::mouseRelease(field, Qt::LeftButton, {}, QPoint(90, 50));
    expectOneUndoStep(*document().undoManager(), eventColours, undragged, "ChangeColorActionName");
}

// The panels show the selected events' font and colour: the font by the
// family and style the system gives for it, as the event pane names it, not
// by the generic name it was asked for with. A size typed in the font panel is
// given on Return, in one step; after an undo or a redo, whoever pressed
// it, the panels show what the events have again.
TEST_F(WindowCommandsTest, ThePanelsShowTheSelectedEventsFontAndColourAgainAfterAnUndoOrARedo)
{
    FontAndColorPanels &panels = FontAndColorPanels::shared();
    const auto settle = [] {
        EventLoopTurn::finish();
        QApplication::processEvents();
    };
    const QFont generic(QStringLiteral("Sans Serif"), 9);
    // The family check below proves something only if the system answers the generic name with
    // another family. Where it doesn't, the test stops here.
    ASSERT_NE(QFontInfo(generic).family(), generic.family()) << "the system gives a family of its own";
    focusList();
    ASSERT_TRUE(window->router().perform(QStringLiteral("selectAll:")));
    document().setFontOfEvents(generic, document().selectedEvents());
    settle();
    // The font was set through the document and left a step of its own. Without this the undo
    // further down could not be told from that one.
    document().undoManager()->removeAllActions();
    // This pointer is kept to the end of the test, which changes and undoes attributes but deletes
    // no event.
    const auto *first = dynamic_cast<const Event *>(document().selectedEvents().value(0));
    ASSERT_NE(first, nullptr);
    const QColor colourBefore = first->color().value_or(QColor());
    ASSERT_TRUE(window->router().perform(QStringLiteral("toggleFontPanel:")));
    ASSERT_TRUE(window->router().perform(QStringLiteral("toggleColorPanel:")));
    QFontDialog &fonts = *panels.fontPanel();
    EXPECT_EQ(fonts.currentFont().family(), QFontInfo(generic).family());

    QLineEdit *size = nullptr;
    // Of the line edits in the font dialog, the size field is the one with a validator, as it
    // takes numbers. The family and style fields have none.
    for (QLineEdit *field : fonts.findChildren<QLineEdit *>())
        if (field->validator())
            size = field;
    ASSERT_NE(size, nullptr);
    fonts.activateWindow();
    // Typed keys and Return need the dialog to be the active window, and activation is granted by
    // the window system some time after the request.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fonts));
    size->setFocus();
    size->selectAll();
    // Replaces the selected "9". On the way the field holds "1", a valid size that must not reach
    // the events either.
    QTest::keyClicks(size, QStringLiteral("14"));
    settle();
    EXPECT_EQ(first->font().value_or(QFont()).pointSize(), 9) << "nothing while the size is typed";
    QTest::keyClick(size, Qt::Key_Return);
    settle();
    EXPECT_EQ(first->font().value_or(QFont()).pointSize(), 14);
    EXPECT_FALSE(first->font().value_or(QFont()).italic()) << "the size alone, the style kept";
    document().undoManager()->undo();
    settle();
    EXPECT_EQ(first->font().value_or(QFont()).pointSize(), 9) << "one step";
    EXPECT_EQ(fonts.currentFont().pointSize(), 9);
    // The dialog's current font and the text in its size field are separate states, so both are
    // checked after the undo.
    EXPECT_EQ(size->text(), QStringLiteral("9"));
    document().undoManager()->redo();
    settle();
    EXPECT_EQ(fonts.currentFont().pointSize(), 14);

    // Setting the colour in code needs no Return: the events have it after one settle.
    panels.colorPanel()->setCurrentColor(QColor(0xcc, 0, 0));
    settle();
    EXPECT_EQ(first->color().value_or(QColor()), QColor(0xcc, 0, 0));
    document().undoManager()->undo();
    settle();
    // An event without a colour gives an invalid QColor, which never equals a valid black one.
    // Comparing rgb() leaves validity, alpha and colour model aside and looks at the three
    // channels.
    EXPECT_EQ(panels.colorPanel()->currentColor().rgb(), colourBefore.rgb());
    document().undoManager()->redo();
    settle();
    EXPECT_EQ(panels.colorPanel()->currentColor().rgb(), QColor(0xcc, 0, 0).rgb());
}

TEST_F(WindowCommandsTest, ATitleBeingEditedTakesTheFontAndIsWrittenBackBeforeATemplateIsMade)
{
    // Takes the middle note by pointer, so the checks after editing look at the same note.
    auto *note = dynamic_cast<Note *>(notes()[1]);
    ASSERT_NE(note, nullptr);
    // Opens the editor with the whole title selected, so the typed "Plans" replaces the old title
    // instead of joining it.
    OVDateTokenTextView *editor = note->editTitleInView(page().hooks(), TitleSelection::All);
    ASSERT_NE(editor, nullptr);
    editor->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(editor, QStringLiteral("Plans"));
    // Typing leaves a bare caret behind. The text is selected again so that the font applies to
    // all of its letters.
    editor->selectAll();

    FontAndColorPanels::shared().showFont(QFont(QStringLiteral("DejaVu Sans"), 27));
    ASSERT_TRUE(window->router().perform(QStringLiteral("changeFont:")));
    EXPECT_EQ(editor->currentFont().pointSize(), 27) << "the edited text, not the elements";
    EXPECT_TRUE(enabled("copy:"));
    EXPECT_TRUE(enabled("selectAll:"));

    // Ending text editing, as saving or making a template does, writes the title back.
    document().undoManager()->removeAllActions();
    document().endTextEditing();
    // Checked before the event loop runs: the undo step must exist as soon as endTextEditing
    // returns, not a turn later. The steps were cleared just before, so it can come only from
    // there.
    EXPECT_TRUE(document().undoManager()->canUndo()) << "a step already, before the save that follows";
    EventLoopTurn::finish();
    EXPECT_EQ(note->title(), QStringLiteral("Plans"));
    EXPECT_EQ(note->font().value_or(QFont()).pointSize(), 27);
}

TEST_F(WindowCommandsTest, StackingAndArrangingAreEnabledOnlyWhereTheyApply)
{
    struct Case
    {
        // A row names the notes to select by their index from the back, whether to lock them, and
        // the commands that must then be on or off. A command in neither list is not checked.
        const char *name;
        QList<int> selected;
        bool locked;
        QStringList on;
        QStringList off;
    };
    const QStringList forward{QStringLiteral("moveSelectionForward:"), QStringLiteral("moveSelectionToFront:")};
    const QStringList backward{QStringLiteral("moveSelectionBackward:"), QStringLiteral("moveSelectionToBack:")};
    const QStringList centring{QStringLiteral("centerVertOnLayout:"), QStringLiteral("centerHorizOnPage:")};
    const QStringList aligning{QStringLiteral("alignLeftEdges:"), QStringLiteral("alignCentersHoriz:")};
    // With {0, 2} both directions are off: the selection holds the frontmost note, which rules out
    // forward, and the backmost, which rules out backward. In the locked row, stacking forward
    // stays on while centring and aligning go off.
    const std::vector<Case> cases{
        {"nothing selected", {}, false, {QStringLiteral("selectAll:")},
         forward + backward + centring + aligning + QStringList{QStringLiteral("selectNone:")}},
        {"the frontmost", {2}, false, backward + centring, forward + aligning},
        {"the backmost", {0}, false, forward + centring, backward + aligning},
        // The top one selected with a lower one: the selection is frontmost.
        {"frontmost with another", {0, 2}, false, centring + aligning, forward + backward},
        {"the middle one", {1}, false, forward + backward, aligning},
        {"locked", {0, 1}, true, forward, centring + aligning},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QList<DisplayItem *> selected;
        for (int index : c.selected) {
            selected << notes()[index];
            notes()[index]->setLocked(c.locked);
        }
        elements().setSelectedObjects(selected);
        // Lets the change of selection and locks be delivered before the commands are validated.
        EventLoopTurn::finish();
        for (const QString &command : c.on)
            EXPECT_TRUE(enabled(command.toLatin1().constData())) << command.toStdString();
        for (const QString &command : c.off)
            EXPECT_FALSE(enabled(command.toLatin1().constData())) << command.toStdString();
        // Unlocks all the notes, as the next row sets locks only on the notes it selects.
        for (DisplayItem *item : notes())
            item->setLocked(false);
    }

    // The toolbar's stacking items follow the selection as it changes.
    KWToolbar *toolbar = window->toolbar();
    ASSERT_NE(toolbar, nullptr);
    KWToolbarItem *front = nullptr;
    // Looks the item up by its identifier, which doesn't depend on its place in the toolbar.
    for (KWToolbarItem *item : toolbar->items())
        if (item->itemIdentifier() == QStringLiteral("Front"))
            front = item;
    ASSERT_NE(front, nullptr);
    elements().setSelectedObjects({notes()[2]});
    // The toolbar item is updated after the selection change, in the event loop, so reading it at
    // once could give the old state.
    EventLoopTurn::finish();
    EXPECT_FALSE(front->isEnabled());
    elements().setSelectedObjects({notes()[0]});
    EventLoopTurn::finish();
    EXPECT_TRUE(front->isEnabled());

    // Each command reaches its receiver as one named step.
    DisplayItem *bottom = notes()[0];
    // Writes the stacking order as text, a short number from each note's address. Moving the
    // bottom one of A B C to the front turns it into B C A. The numbers mean something only within
    // one run.
    const auto order = [this] {
        std::string text;
        for (DisplayItem *item : notes())
            text += std::to_string(reinterpret_cast<quintptr>(item) % 9973) + " ";
        return text;
    };
    document().undoManager()->removeAllActions();
    const std::string before = order();
    // The selection is still the backmost note from the toolbar check. It was kept by pointer
    // above, because after the move index 0 is a different note.
    ASSERT_TRUE(window->router().perform(QStringLiteral("moveSelectionToFront:")));
    EXPECT_EQ(notes().last(), bottom);
    expectOneUndoStep(*document().undoManager(), order, before, "MoveToFrontActionName");
}

TEST_F(WindowCommandsTest, LayoutCommandsReachTheLayoutsAsNamedSteps)
{
    // Gives the count as text, the form in which the undo check compares states before and after.
    const auto layoutCount = [this] { return std::to_string(document().calendar()->layouts().size()); };
    EXPECT_FALSE(enabled("removeCalendarLayout:")) << "the last layout stays";
    const std::string before = layoutCount();
    ASSERT_TRUE(window->router().perform(QStringLiteral("addCalendarLayout:")));
    expectOneUndoStep(*document().undoManager(), layoutCount, before, "AddLayoutActionName");
    // The added layout is still there after the undo check, so there are now two: one may be
    // removed, and there is a next one to go to.
    EXPECT_TRUE(enabled("removeCalendarLayout:"));
    EXPECT_TRUE(enabled("nextCalendarLayout:"));
    // Clears the step of the adding, so that the removal is judged as a step of its own.
    document().undoManager()->removeAllActions();
    const std::string two = layoutCount();
    ASSERT_TRUE(window->router().perform(QStringLiteral("removeCalendarLayout:")));
    expectOneUndoStep(*document().undoManager(), layoutCount, two, "RemoveLayoutActionName");
}

TEST_F(WindowCommandsTest, TheColourPanelTogglesAndItsColourGoesToTheSelectionAsOneStep)
{
    FontAndColorPanels &panels = FontAndColorPanels::shared();
    ASSERT_TRUE(window->router().perform(QStringLiteral("toggleColorPanel:")));
    EXPECT_TRUE(panels.isColorPanelVisible());
    EXPECT_TRUE(panels.colorPanel()->testOption(QColorDialog::ShowAlphaChannel));
    ASSERT_TRUE(window->router().perform(QStringLiteral("toggleColorPanel:")));
    EXPECT_FALSE(panels.isColorPanelVisible()) << "a second press hides it";

    // The font panel shows the selection's font; a choice in it changes
    // every selected element in one step.
    focusPage();
    elements().setSelectedObjects({notes()[0], notes()[1]});
    // Gives only the first of the two selected notes 19 points, straight on the note and not
    // through the panel, so the panel must pick the size up from the selection.
    notes()[0]->changeFontTo(QFont(QStringLiteral("DejaVu Sans"), 19));
    EventLoopTurn::finish();
    document().undoManager()->removeAllActions();
    ASSERT_TRUE(window->router().perform(QStringLiteral("toggleFontPanel:")));
    // The opened panel may have become the active window. The document window is made active again
    // before the panel is read.
    window->activateWindow();
    QApplication::processEvents();
    EXPECT_EQ(panels.fontPanel()->currentFont().pointSize(), 19);
    EXPECT_FALSE(document().undoManager()->canUndo()) << "showing a font is no change";

    // Lists the sizes of all the notes, not just the selected ones, so the undo check would also
    // notice a change to the third.
    const auto sizes = [this] {
        std::string text;
        for (DisplayItem *item : notes())
            text += std::to_string(item->font().value_or(QFont()).pointSize()) + " ";
        return text;
    };
    const std::string before = sizes();
    panels.fontPanel()->setCurrentFont(QFont(QStringLiteral("DejaVu Sans"), 41));
    // No event loop turn lies between the choice in the panel and this check, so the font must
    // reach the notes within the call.
    EXPECT_EQ(notes()[0]->font().value_or(QFont()).pointSize(), 41);
    EXPECT_EQ(notes()[1]->font().value_or(QFont()).pointSize(), 41);
    EXPECT_NE(notes()[2]->font().value_or(QFont()).pointSize(), 41);
    expectOneUndoStep(*document().undoManager(), sizes, before, "ChangeFontActionName");

    // The whole window as the user sees it: toolbar, page, events list and the bar under them.
    const QImage shown = window->grab().toImage();
    // Hands the picture over under a fixed name. The check after it asks only that something was
    // drawn with a width, not what it looks like.
    keepRendering(shown, QStringLiteral("document-window"));
    EXPECT_GT(shown.width(), 0);
}
