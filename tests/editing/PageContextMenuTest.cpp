/*
 * Tests which entries the page's context menu offers and what choosing them does. Every test
 * builds its menu by calling menuForPoint with a page point instead of sending a mouse event, then
 * reads the entries or triggers one by the command in its data. Building the menu is itself an
 * action, since it can change the selection and it keeps the point. So the tests lay out and
 * settle the page first, ask for a menu next, and check the selection after that. The first two
 * tests work on plain notes, the last two on a calendar grid with events.
 */
#include "PageEditingFixture.h"
#include "ShownPageView.h"

#include "GridPages.h"

#include "document/DisplayItemPasteboard.h"
#include "editing/PageContextMenu.h"
#include "grids/CellGrid.h"
#include "grids/GridContextMenu.h"
#include "grids/GridDayShapes.h"
#include "model/Calendar.h"
#include "model/CalendarEvent.h"
#include "platform/prompt/ScopedPrompter.h"
#include "platform/prompt/ScriptedPrompter.h"
#include "platform/strings/LocalizedString.h"

#include <QImage>
#include <QMenu>
#include <QTemporaryDir>
#include <QMimeData>

namespace {

class PageContextMenuTest : public PageEditingFixture
{
};

// The commands of the menu's entries, in order, "|" for a separator.
QString entries(const QMenu &menu)
{
    QStringList names;
    for (const QAction *action : menu.actions()) {
        const QString command = action->isSeparator() ? QStringLiteral("|") : action->data().toString();
        // Only the new-element entries are dropped, not the separators around them, which is why
        // the expected strings can start with "|". An entry without data would still show, as an
        // empty name that leaves a double space.
        if (!command.startsWith(QStringLiteral("cxmNewCalendarElement:")))
            names.append(command);
    }
    return names.join(u' ');
}

} // namespace

TEST_F(PageContextMenuTest, TheMenuFitsWhatIsUnderThePointer)
{
    // Empty lies outside both notes; First and Second are the centres of notes 0 and 1.
    enum Spot { Empty, First, Second };
    struct Case
    {
        const char *name;
        Spot spot;
        QList<int> selectedBefore; // indexes of the two notes
        // One flag for each note, in the order of their indexes.
        QList<bool> locked;
        bool elementsOnClipboard;
        // Passed to setScale. At 400 the expected menu lacks cxmZoomIn:, at 10 it lacks
        // cxmZoomOut:, and at 100 it has both.
        double zoom;
        QString expected;
        QList<int> selectedAfter;
    };
    // Carries its own leading separator, so a group put before it needs only a trailing space.
    const QString selectAllEntry = QStringLiteral("| cxmSelectAll:");
    // The rows together give the rules: Paste depends on the clipboard alone, a locked element in
    // the selection takes away Cut, Copy and Delete, and the Bring entries need a single selected
    // element. A selection that mixes locked and free elements gets both Lock and Unlock. A click
    // on the empty page clears the selection, as the first row shows by going from note 0 to
    // nothing.
    const std::vector<Case> cases{
        {"the empty page, nothing copied", Empty, {0}, {false, false}, false, 100,
         selectAllEntry + QStringLiteral(" | cxmChangePicture: | cxmZoomIn: cxmZoomOut:"), {}},
        {"the empty page, elements copied", Empty, {}, {false, false}, true, 100,
         QStringLiteral("| cxmPaste: ") + selectAllEntry + QStringLiteral(" | cxmChangePicture: | cxmZoomIn: cxmZoomOut:"), {}},
        {"an unselected element is selected alone", First, {1}, {false, false}, false, 400,
         QStringLiteral("| cxmCut: cxmCopy: cxmDelete: ") + selectAllEntry
             + QStringLiteral(" | cxmBringForward: cxmBringToFront: | cxmLockPosition: | cxmChangePicture: | cxmZoomOut:"),
         {0}},
        {"a selection it belongs to stays", Second, {0, 1}, {false, false}, false, 10,
         QStringLiteral("| cxmCut: cxmCopy: cxmDelete: ") + selectAllEntry + QStringLiteral(" | cxmLockPosition: | cxmChangePicture: | cxmZoomIn:"),
         {0, 1}},
        {"one locked element", First, {0}, {true, false}, true, 100,
         QStringLiteral("| cxmPaste: ") + selectAllEntry
             + QStringLiteral(" | cxmBringForward: cxmBringToFront: | cxmUnlockPosition: | cxmChangePicture: | cxmZoomIn: cxmZoomOut:"),
         {0}},
        {"a locked and a free element", Second, {0, 1}, {true, false}, false, 100,
         selectAllEntry + QStringLiteral(" | cxmLockPosition: cxmUnlockPosition: | cxmChangePicture: | cxmZoomIn: cxmZoomOut:"), {0, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CalendarWindow &window = openWindow();
        clearPage(window);
        const QList<DisplayItem *> notes{addNote(window, QRectF(50, 50, 100, 60)), addNote(window, QRectF(300, 50, 100, 60))};
        for (int i = 0; i < 2; ++i)
            notes[i]->setLocked(c.locked[i]);
        QList<DisplayItem *> selected;
        for (int index : c.selectedBefore)
            selected.append(notes[index]);
        select(window, selected);
        layoutOf(window).setScale(c.zoom);
        // Fresh data is set in every round, even when it stays empty. Otherwise the elements
        // copied for one case would still offer Paste in the next. The clipboard takes ownership
        // of the object, so it is not deleted here.
        auto *data = new QMimeData;
        // The bytes are no real elements. Nothing is pasted in this test, so it is enough that the
        // format is present.
        if (c.elementsOnClipboard)
            data->setData(OrvaneDisplayItemPBoardType, QByteArray("x"));
        QApplication::clipboard()->setMimeData(data);
        settle(window);

        // The notes span 50 to 150 and 300 to 400 across, and 50 to 110 down, so (100, 80) and
        // (350, 80) are their centres and (300, 400) is well below both.
        const QPointF point = c.spot == Empty ? QPointF(300, 400) : c.spot == First ? QPointF(100, 80) : QPointF(350, 80);
        const std::unique_ptr<QMenu> menu = view(window).contextMenu().menuForPoint(PagePoint(point), &view(window));
        EXPECT_EQ(entries(*menu), c.expected);
        EXPECT_EQ(view(window).contextMenu().mousePoint(), PagePoint(point));
        QList<DisplayItem *> expectedSelection;
        for (int index : c.selectedAfter)
            expectedSelection.append(notes[index]);
        // Lists compare by order too, so the selection must come back in the order of the indexes.
        EXPECT_EQ(window.displayItemController().visibleSelectedDisplayItems(), expectedSelection);
    }
}

// Runs a chain of commands on one page, where each step relies on the state the one before left:
// the note must be unlocked again before Copy and Delete are offered for it.
TEST_F(PageContextMenuTest, EntriesActOnTheClickedElementAndNewOnesAtThePoint)
{
    CalendarWindow &window = openWindow();
    clearPage(window);
    Note *note = addNote(window, QRectF(50, 50, 100, 60));
    // Builds a new menu for each command, because the entries depend on the current lock state and
    // selection. The result is false when no entry carries the command, so a missing entry fails
    // the test at the call.
    const auto choose = [&window](const QPointF &point, const QString &command) {
        const std::unique_ptr<QMenu> menu = view(window).contextMenu().menuForPoint(PagePoint(point), &view(window));
        for (QAction *action : menu->actions()) {
            if (action->data().toString() == command) {
                action->trigger();
                // Work queued by the entry finishes here, while the menu and its actions still
                // exist; they are destroyed on return.
                EventLoopTurn::finish();
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(choose(QPointF(100, 80), QStringLiteral("cxmLockPosition:")));
    EXPECT_TRUE(note->locked());
    ASSERT_TRUE(choose(QPointF(100, 80), QStringLiteral("cxmUnlockPosition:")));
    EXPECT_FALSE(note->locked());

    ASSERT_TRUE(choose(QPointF(100, 80), QStringLiteral("cxmCopy:")));
    EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasFormat(OrvaneDisplayItemPBoardType));

    // A new picture asks for its file.
    QTemporaryDir folder;
    const QString sun = folder.filePath(QStringLiteral("Sun.png"));
    QImage yellow(60, 40, QImage::Format_ARGB32);
    yellow.fill(Qt::yellow);
    ASSERT_TRUE(yellow.save(sun));
    // The answer has to be waiting before the entry is triggered, since the file is asked for
    // while the command runs.
    prompter.answerOpenPanel(sun);
    ASSERT_TRUE(choose(QPointF(400, 500), QStringLiteral("cxmNewCalendarElement:7")));
    // The new picture is found through the selection: it must be the one selected element, in
    // place of the note selected by the earlier commands.
    const QList<DisplayItem *> made = window.displayItemController().visibleSelectedDisplayItems();
    ASSERT_EQ(made.size(), 1);
    // The size comes from the image, 60 by 40 pixels giving 60 by 40 on the page, and the element
    // is centred on the clicked point.
    EXPECT_EQ(QSizeF(made.first()->width(), made.first()->height()), QSizeF(60, 40));
    EXPECT_NEAR(made.first()->centerX(), 400, 0.5);
    EXPECT_NEAR(made.first()->centerY(), 500, 0.5);

    // The picture is selected at this point, but the click is on the note. The menu selects the
    // note alone first, so Delete removes just that, and the one element left is the picture.
    ASSERT_TRUE(choose(QPointF(100, 80), QStringLiteral("cxmDelete:")));
    EXPECT_EQ(layoutOf(window).displayItems().size(), 1);
}

TEST(PageContextMenuOnAGrid, ChangePictureIsNamedAfterTheEventUnderThePointer)
{
    const CalendarDate february10(2009, 2, 10);
    GridPages pages({CalendarDate(2009, 2, 1), 1, QSizeF(792, 612), 1});
    const QList<CalendarEvent *> lunch =
        pages.addEvents({EventLine{true, february10, february10, QStringLiteral("Lunch"), {}, 0}});
    ASSERT_EQ(lunch.size(), 1);
    ShownPageView shown(pages.document(), QSize(900, 700));
    CellGrid &grid = pages.grid();
    ShownPageView::settle();
    // Stays empty if the event has no shape on its day. The check below then stops the test, as
    // the centre of an empty rectangle would be a click at the grid's origin.
    QRectF drawn;
    for (const GridEventShape &shape : grid.dayShapes().dayForDate(february10)->eventShapes)
        if (shape.event == lunch.first())
            drawn = shape.shape.bounds();
    ASSERT_FALSE(drawn.isEmpty());
    // Compared through the string table, so the test holds in whichever language it runs.
    const QString eventPicture = localizedString(QStringLiteral("ChangeEventPicture"), OVStringsTable);

    // Shapes are in the grid's own coordinates, while the menu expects a page point.
    const PagePoint onEvent = grid.convertPointToLayout(GridPoint(drawn.center()));
    const std::unique_ptr<QMenu> menu = shown.view().contextMenu().menuForPoint(onEvent, &shown.view());
    QString title;
    for (const QAction *action : menu->actions())
        if (action->data().toString() == QStringLiteral("cxmChangePicture:"))
            title = action->text();
    EXPECT_EQ(title, eventPicture);
    // Nothing was clicked beforehand: asking for the menu selected the event.
    EXPECT_EQ(pages.document().selectedEvents(), QList<ManagedObject *>{lunch.first()});
}

// New Event from the menu on an empty part of a day: the event it makes is
// the grid's one selected event, as after a click, so the menu asked again
// on that day offers the event's picture, and Delete removes the event, not
// the grid.
TEST(PageContextMenuOnAGrid, ANewEventIsSelectedInItsGridForTheMenuAndForDelete)
{
    ScriptedPrompter prompter;
    // Declared after the prompter it refers to, so it is destroyed first.
    const ScopedPrompter scripted(prompter);
    const CalendarDate february18(2009, 2, 18);
    GridPages pages({CalendarDate(2009, 2, 1), 1, QSizeF(792, 612), 1});
    ShownPageView shown(pages.document(), QSize(900, 700));
    CellGrid &grid = pages.grid();
    ShownPageView::settle();
    // A copy, so the point taken from it stays the same when the new event changes the day's
    // shapes.
    const QRectF day = grid.dayShapes().dayForDate(february18)->rect;
    // Below where the new event is drawn, at the day's top.
    const PagePoint emptyPart = grid.convertPointToLayout(GridPoint(QPointF(day.center().x(), day.bottom() - 3)));
    const auto menuAt = [&shown](const PagePoint &point) {
        return shown.view().contextMenu().menuForPoint(point, &shown.view());
    };
    // Takes a QVariant because grid entries are identified by a number and page entries by a
    // command string.
    const auto action = [](const QMenu &menu, const QVariant &data) -> QAction * {
        for (QAction *each : menu.actions())
            if (each->data() == data)
                return each;
        return nullptr;
    };

    const std::unique_ptr<QMenu> menu = menuAt(emptyPart);
    QAction *newEvent = action(*menu, int(GridContextMenu::NewEvent));
    ASSERT_NE(newEvent, nullptr);
    newEvent->trigger();
    ShownPageView::settle();
    // Ends the text editing that a new event begins, so that the Delete key further down acts on
    // the selected event and not on text.
    pages.document().endTextEditing();
    ShownPageView::settle();
    const QList<ManagedObject *> events = pages.document().calendar()->allEvents();
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(grid.gridSelectedEvents(), events);

    // The point is still on the empty part below the event, so the picture entry must come from
    // the selection, not from an event under the pointer.
    const std::unique_ptr<QMenu> again = menuAt(emptyPart);
    QAction *changePicture = action(*again, QStringLiteral("cxmChangePicture:"));
    ASSERT_NE(changePicture, nullptr);
    EXPECT_EQ(changePicture->text(), localizedString(QStringLiteral("ChangeEventPicture"), OVStringsTable));

    QTest::keyClick(&shown.view(), Qt::Key_Delete);
    ShownPageView::settle();
    EXPECT_TRUE(pages.document().calendar()->allEvents().isEmpty()) << "the event is deleted";
    EXPECT_FALSE(grid.isDeleted()) << "the grid stays";
    EXPECT_TRUE(prompter.alerts().empty()) << "nothing to ask about the grid";
}
