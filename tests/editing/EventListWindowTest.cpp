/*
 * Drives the event list of a real calendar window with synthetic clicks, keys, header drags and
 * commands, then checks what the table, the list controller, the document's selection and
 * settings, and its undo stack say afterwards. Most tests share a fixture that fills a document,
 * settles it and hands it to a shown window; the two plain tests build their own window because
 * their starting state differs. Rows are positions in the list sorted by title, so a changed title
 * can put another event at a row number. Changes take effect over the event loop, so a test
 * finishes the turn and processes events between a change and its check. Checks of undo need a
 * stack emptied beforehand.
 */
#include "support/CalendarDocumentFixture.h"

#include "document/DocumentConstants.h"
#include "document/DocumentLifecycle.h"
#include "document/DocumentPackage.h"
#include "document/DocumentSaving.h"
#include "editing/CalendarView.h"
#include "editing/OVScrollView.h"
#include "editing/eventlist/CalendarEventArrayController.h"
#include "editing/eventlist/EventDateDelegate.h"
#include "editing/eventlist/EventKindIcon.h"
#include "editing/eventlist/EventTableColumns.h"
#include "editing/eventlist/EventTableView.h"
#include "editing/eventlist/EventTitleDelegate.h"
#include "document/commands/ElementCreation.h"
#include "editing/window/CalendarWindow.h"
#include "editing/window/DocumentBottomBar.h"
#include "editing/window/EventListSplit.h"
#include "editing/window/EventListWindowPart.h"
#include "grids/Grid.h"
#include "grids/GridConstants.h"
#include "model/CalendarEvent.h"
#include "model/CalendarImage.h"
#include "model/Recurrence.h"
#include "model/UndoActionNames.h"
#include "model/ModelConstants.h"
#include "platform/prompt/ScopedPrompter.h"
#include "platform/prompt/ScriptedPrompter.h"
#include "platform/strings/LocalizedString.h"
#include "support/OneUndoStep.h"
#include "support/QStringPrinting.h"
#include "support/QuietWindowHost.h"
#include "support/RecordingPanelServices.h"
#include "elements/tokens/ScopedPanelServices.h"
#include "support/ScopedDefaultLocale.h"
#include "support/ScopedUserSetting.h"
#include "widgets/buttons/KWEndCapButton.h"
#include "widgets/splitview/OVSplitView.h"
#include "widgets/splitview/YMSplitSubview.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <array>

namespace {

// A window on a 2008 document with four events (the third on 4 March), its
// list shown 250 points wide.
class EventListWindowTest : public ::testing::Test
{
protected:
    // The document is complete before the window takes it, so the list is first arranged and
    // fitted with all four events present. The window is then shown and waited for, because the
    // tests click at positions that exist only after a real layout.
    EventListWindowTest()
    {
        // The member shownTypes is constructed before this body runs, so the setting is already
        // scoped when it is written here.
        UserSettings::standard().setInteger(7, EventListShownTypes);
        std::unique_ptr<CalendarDocument> made = calendarDocument(12);
        made->settings().setEventTableShowing(true);
        made->settings().setEventTableWidth(250);
        // The numbers are days of the year counted from 1. Charlie's 64 becomes an offset of 63
        // from 1 January; 2008 is a leap year, so 1 March is offset 60 and the event falls on 4
        // March. The titles are in alphabetical order, which makes the rows 0 to 3 in the order
        // given here.
        for (const auto &[title, day] : {std::pair{"Alpha", 3}, std::pair{"Bravo", 10}, std::pair{"Charlie", 64},
                                         std::pair{"Delta", 20}}) {
            auto *event = made->managedObjectContext()->insertNewObject<CalendarEvent>(CalendarEventEntity);
            event->setupAfterInsert();
            event->setupAppearanceAfterInsert();
            made->calendar()->addEventsObject(event);
            event->setStartDate(CalendarDate(2008, 1, 1).dateByAddingDays(day - 1));
            event->setTitle(QString::fromLatin1(title));
        }
        // The turn is finished before the stack is emptied, so that anything the insertions
        // register at the end of the turn is thrown away too. Tests can then take canUndo() as a
        // sign of their own actions.
        EventLoopTurn::finish();
        made->undoManager()->removeAllActions();
        // Ownership of the document passes to the window here and the local pointer is empty
        // afterwards; from now on the document is reached through window->document().
        window = new CalendarWindow(std::move(made), host);
        window->resize(1000, 700);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        QApplication::processEvents();
        EventLoopTurn::finish();
    }
    // The QPointer does not own the window, so it is deleted by hand. This happens in the body
    // because the members, among them the host and the prompter that the window was made with, are
    // destroyed only after the body has ended.
    ~EventListWindowTest() override
    {
        delete window;
        EventLoopTurn::finish();
    }

    CalendarDocument &document() { return window->document(); }
    EventTableView &table() { return *window->eventList().table(); }
    CalendarEventArrayController &list() { return window->eventList().controller(); }
    EventListSplit &split() { return window->eventList().split(); }
    // The row is looked up in the present order at each call. A test that changes a title must
    // take the pointer first if it wants to go on with the same event.
    Event *event(int row) { return list().eventAt(row); }
    // The point lies in the middle of the title cell in the viewport's coordinates, so mouse
    // events that use it must be sent to table().viewport() and not to the table itself.
    QPoint rowCentre(int row)
    {
        return table().visualRect(list().index(row, CalendarEventArrayController::TitleColumn)).center();
    }
    // The header's divider after `column` dragged by `by` pixels, as the
    // user resizes a column.
    void dragColumnEdge(int column, int by)
    {
        QHeaderView &header = *table().horizontalHeader();
        // The press lands on the last pixel inside the section: a column at 100 that is 80 wide is
        // gripped at x 179. The pointer then goes half way and all the way, so a negative distance
        // such as -40 passes through -20 and makes the column narrower.
        const QPoint edge(header.sectionViewportPosition(column) + header.sectionSize(column) - 1, header.height() / 2);
        QTest::mousePress(header.viewport(), Qt::LeftButton, {}, edge);
        QTest::mouseMove(header.viewport(), edge + QPoint(by / 2, 0));
        QTest::mouseMove(header.viewport(), edge + QPoint(by, 0));
        QTest::mouseRelease(header.viewport(), Qt::LeftButton, {}, edge + QPoint(by, 0));
    }
    // The column dragged by its header to the list's left end.
    void dragColumnFirst(int column)
    {
        QHeaderView &header = *table().horizontalHeader();
        // The press is in the middle of the section, well away from the edges, where it would
        // start a resize instead of a move.
        const QPoint middle(header.sectionViewportPosition(column) + header.sectionSize(column) / 2, header.height() / 2);
        QTest::mousePress(header.viewport(), Qt::LeftButton, {}, middle);
        // The pointer travels in steps of 10 because QHeaderView begins to move a section only
        // once the pointer has gone past the drag distance. From a middle at 200 it visits 190,
        // 180 and so on down to 10, and the move after the loop brings it to 2, just inside the
        // left end.
        for (int x = middle.x() - 10; x > 2; x -= 10)
            QTest::mouseMove(header.viewport(), QPoint(x, middle.y()));
        QTest::mouseMove(header.viewport(), QPoint(2, middle.y()));
        QTest::mouseRelease(header.viewport(), Qt::LeftButton, {}, QPoint(2, middle.y()));
    }
    // The titles in the list's present order, joined by commas. One string shows order, additions
    // and removals together, which makes it a handy snapshot to compare before and after an undo.
    std::string titles()
    {
        QStringList shown;
        for (const Event *shownEvent : list().arrangedObjects())
            shown << shownEvent->title();
        return shown.join(QLatin1Char(',')).toStdString();
    }

    ScopedUserSetting shownTypes{EventListShownTypes};
    QuietWindowHost host;
    ScriptedPrompter prompter;
    // Declared after the prompter it refers to, so it is destroyed first and never outlives it.
    ScopedPrompter scripted{prompter};
    // A guarded pointer without ownership; it becomes null when the window is deleted.
    QPointer<CalendarWindow> window;
};

} // namespace

// Follows the selection in both directions: clicks in the table must reach the document, and a
// selection set on the document must reach the table. The Control click on row 2 adds to the first
// click and leaves row 1 out, so the result cannot come from a range.
TEST_F(EventListWindowTest, RowsSelectedInTheTableAreTheDocumentsSelectionAndBack)
{
    ASSERT_EQ(list().rowCount(), 4);
    QTest::mouseClick(table().viewport(), Qt::LeftButton, {}, rowCentre(0));
    QTest::mouseClick(table().viewport(), Qt::LeftButton, Qt::ControlModifier, rowCentre(2));
    EXPECT_EQ(document().selectedEvents(), (QList<ManagedObject *>{event(0), event(2)}));
    EXPECT_FALSE(document().undoManager()->canUndo()) << "selection is no undo step";

    document().setSelectedEvents({event(3)});
    const QModelIndexList rows = table().selectionModel()->selectedRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().row(), 3);

    // A re-sort keeps the selection on its event.
    Event *selected = event(3);
    // Delta, in row 3, now sorts before Alpha and moves to row 0. The pointer was taken before the
    // change, since event(3) would name Charlie after it.
    selected->setTitle(QStringLiteral("Aardvark"));
    EventLoopTurn::finish();
    EXPECT_EQ(list().rowOfEvent(selected), 0);
    ASSERT_EQ(table().selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(table().selectionModel()->selectedRows().first().row(), 0);

    // So does a search that still lists it.
    list().searchForStuff(QStringLiteral("RDV"));
    // The search text stands in capitals in the middle of "Aardvark", so this also shows that the
    // search ignores case and finds a text anywhere in a title.
    ASSERT_EQ(list().rowCount(), 1);
    EXPECT_EQ(document().selectedEvents(), QList<ManagedObject *>{selected});
    EXPECT_EQ(table().selectionModel()->selectedRows().size(), 1);
}

// A row clicked, or rows chosen with the arrow keys, bring the inspector's
// event pane forward; keys that choose nothing ask nothing.
TEST_F(EventListWindowTest, RowsChosenByClickOrKeyBringTheEventPane)
{
    RecordingPanelServices inspectors;
    const ScopedPanelServices installed(inspectors);
    // The recorded requests are compared with a vector of just this one, so a second request for
    // the same click or key fails the test as well as a missing one.
    const RecordingPanelServices::PaneRequest eventPane{EventInspectorPane, CurrentInspectorTab, InspectorShow::IfVisible};
    QTest::mouseClick(table().viewport(), Qt::LeftButton, {}, rowCentre(0));
    EXPECT_EQ(inspectors.requests, std::vector{eventPane});
    inspectors.requests.clear();
    table().setFocus();
    // The click above made row 0 current, so Down chooses row 1. The record was cleared in
    // between, which ties the request found next to the key alone.
    QTest::keyClick(&table(), Qt::Key_Down);
    EXPECT_EQ(document().selectedEvents(), QList<ManagedObject *>{event(1)});
    EXPECT_EQ(inspectors.requests, std::vector{eventPane});
    inspectors.requests.clear();
    QTest::keyClick(&table(), Qt::Key_End);
    EXPECT_TRUE(inspectors.requests.empty());
}

TEST_F(EventListWindowTest, ATitleEditedInPlaceIsOneNamedStepAndEscapeAbandonsIt)
{
    table().setFocus();
    // The index is used in both rounds of the loop. That works because the abandoned edit changes
    // no title and so moves no row; Bravo is still in row 1 when the second edit begins.
    const QModelIndex title = list().index(1, CalendarEventArrayController::TitleColumn);
    const std::string before = titles();
    // The abandoned edit has to come first: its check wants an empty undo stack, which the
    // committed edit would have filled.
    for (const bool abandon : {true, false}) {
        table().setCurrentIndex(title);
        table().edit(title);
        // The editor is found by its type among the viewport's children, so an editor left over
        // from the round before must be gone by now.
        auto *editor = table().viewport()->findChild<QLineEdit *>();
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("Zulu"));
        QTest::keyClick(editor, abandon ? Qt::Key_Escape : Qt::Key_Return);
        // The editor commits and closes on the event loop's next turn.
        QApplication::processEvents();
        // processEvents() does not deliver deferred deletions, so they are sent explicitly.
        // Without this the closed editor could still be a child of the viewport and be found again
        // in the next round.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EventLoopTurn::finish();
        if (abandon) {
            EXPECT_EQ(titles(), before);
            EXPECT_FALSE(document().undoManager()->canUndo());
        }
    }
    // Bravo has become Zulu and moves from the second row to the last.
    EXPECT_EQ(titles(), "Alpha,Charlie,Delta,Zulu");
    expectOneUndoStep(*document().undoManager(), [this] { return titles(); }, before, "EventEditTitleActionName");
}

TEST_F(EventListWindowTest, TheTitleEditorShowsItsSelectedTextInTheDesktopsColours)
{
    table().setFocus();
    const QModelIndex title = list().index(1, CalendarEventArrayController::TitleColumn);
    table().setCurrentIndex(title);
    table().edit(title);
    auto *editor = table().viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    // Opening the editor must select the whole title by itself; the colours below say something
    // about selected text only if there is some.
    ASSERT_TRUE(editor->hasSelectedText());
    const QImage shown = editor->grab().toImage();
    // Counts the pixels with a grey value below 200 of 255. A plain white pixel has 255 and is not
    // counted, so white text on a white selection would leave the count near zero.
    int marked = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            marked += qGray(shown.pixel(x, y)) < 200 ? 1 : 0;
    EXPECT_GT(marked, 50) << "the selection and its text stand out from the white field";
    QTest::keyClick(editor, Qt::Key_Escape);
}

// Paints the title cell through the delegate into a picture three rows high, with the cell in the
// middle row. Text that ran out of the cell would show in the blank strips above and below.
TEST_F(EventListWindowTest, ARowShowsTheFirstLineOfATitleOfSeveralWithinItself)
{
    const int height = table().rowHeight(0);
    const auto rowPicture = [&](const QString &titleText) {
        // Both titles begin with "Bravo" and so sort between Alpha and Charlie; row 1 is the same
        // event in each call, and the two pictures differ only if the later lines of the title are
        // drawn.
        Event *bravo = event(1);
        bravo->setTitle(titleText);
        QImage picture(300, 3 * height, QImage::Format_ARGB32);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        QStyleOptionViewItem option;
        option.initFrom(&table());
        // Set after initFrom(), which fills the option with the whole table's rectangle. The cell
        // starts one row height down to leave a strip above it.
        option.rect = QRect(0, height, 300, height);
        option.font = table().font();
        option.fontMetrics = QFontMetrics(option.font);
        table().titleDelegate()->paint(&painter, option, list().index(1, CalendarEventArrayController::TitleColumn));
        return picture;
    };
    const QImage severalLines = rowPicture(QStringLiteral("Bravo\nBring the card\nAnd the forms"));
    EXPECT_EQ(severalLines, rowPicture(QStringLiteral("Bravo")));
    // The first and last pixel lines of the strips above and below the cell. With a row height of
    // 20 the cell covers 20 to 39 and the lines looked at are 0, 19, 40 and 59.
    for (int y : {0, height - 1, 2 * height, 3 * height - 1})
        for (int x = 30; x < 300; ++x)
            ASSERT_EQ(severalLines.pixel(x, y), qRgb(255, 255, 255)) << "nothing outside the row, at " << x << "," << y;
}

TEST_F(EventListWindowTest, DoubleClicksMakeAnEventBelowTheRowsAndGoToThePageOnOne)
{
    const int rowsBefore = list().rowCount();
    // Three row heights below the top of the last row, so two below its bottom. With rows of 20
    // and the last one at 60, the row ends at 79 and the click lands at 120, on empty ground.
    const QPoint below(20, table().rowViewportPosition(rowsBefore - 1) + 3 * table().rowHeight(0));
    QTest::mouseDClick(table().viewport(), Qt::LeftButton, {}, below);
    EXPECT_EQ(list().rowCount(), rowsBefore) << "not yet: the click ends first";
    QTRY_COMPARE(list().rowCount(), rowsBefore + 1);
    // The wait above ends as soon as one event has appeared. This further tenth of a second gives
    // a second one, made by the same double click, time to show itself.
    QTest::qWait(100);
    EXPECT_EQ(list().rowCount(), rowsBefore + 1) << "one event";
    EXPECT_NE(qobject_cast<QLineEdit *>(QApplication::focusWidget()), nullptr) << "its title is typed in the list";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);

    // The new event has taken a row of its own in the sorted list, so Charlie need not be in row 2
    // any more and is looked up by title. The null at the end is cast because both returns of the
    // lambda must have the same type.
    const int charlie = list().rowOfEvent([this] {
        for (Event *shown : list().arrangedObjects())
            if (shown->title() == QStringLiteral("Charlie"))
                return shown;
        return static_cast<Event *>(nullptr);
    }());
    ASSERT_GE(charlie, 0);
    QTest::mouseDClick(table().viewport(), Qt::LeftButton, {}, rowCentre(charlie));
    const auto *layout = document().currentLayout();
    // Charlie is on 4 March, so the page gone to is the one that starts on 1 March.
    EXPECT_EQ(layout->currentPageStartDate(), CalendarDate(2008, 3, 1));
}

TEST_F(EventListWindowTest, DeleteRemovesOnlyWithoutModifiers)
{
    table().setFocus();
    struct Case
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool removes;
    };
    // The two cases with a modifier come first and must leave all four rows; the two plain keys
    // then take one row each, down to two. Both keys appear on each side, so neither can pass on
    // the strength of the other.
    for (const Case &test : {Case{Qt::Key_Delete, Qt::ShiftModifier, false}, Case{Qt::Key_Backspace, Qt::ControlModifier, false},
                             Case{Qt::Key_Delete, {}, true}, Case{Qt::Key_Backspace, {}, true}}) {
        // Selected anew in each round, because after a removal row 0 holds another event.
        document().setSelectedEvents({event(0)});
        const int before = list().rowCount();
        QTest::keyClick(&table(), test.key, test.modifiers);
        EventLoopTurn::finish();
        EXPECT_EQ(list().rowCount(), before - (test.removes ? 1 : 0)) << test.key << " " << test.modifiers;
    }
}

// A suppression lasts as long as the object returned by suppressingDrawing() is in scope. The
// inner one ends while the outer still stands, so a single flag cleared by whichever ends first
// would fail the first check.
TEST_F(EventListWindowTest, DrawingSuppressionNests)
{
    {
        const EventTableView::DrawingSuppression outer = table().suppressingDrawing();
        {
            const EventTableView::DrawingSuppression inner = table().suppressingDrawing();
        }
        EXPECT_TRUE(table().isDrawingSuppressed()) << "the outer one still holds";
    }
    EXPECT_FALSE(table().isDrawingSuppressed());
}

TEST_F(EventListWindowTest, TheSelectionIsABandPerRunGreyWhenTheTableIsNotFocused)
{
    // The bands are drawn differently for a table with and without the focus, and a widget has the
    // focus only in the active window, so the window is activated before the table is focused.
    QApplication::setActiveWindow(window);
    table().setFocus();
    QApplication::processEvents();
    QItemSelection rows;
    // Rows 0 and 1 touch and form one band two rows high; row 3 stands apart and forms the second.
    // The gap at row 2 is what the check of the base colour further down looks at.
    for (int row : {0, 1, 3})
        rows.select(list().index(row, 0), list().index(row, CalendarEventArrayController::ColumnCount - 1));
    table().selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect);
    const QList<QRect> bands = table().selectionBands();
    ASSERT_EQ(bands.size(), 2);
    EXPECT_EQ(bands[0].height(), 2 * table().rowHeight(0));
    EXPECT_EQ(bands[1].top(), table().rowViewportPosition(3));

    // Samples one column of pixels, 3 in from the band's right edge, at the band's first line and
    // half way down. A band of two rows of 20 that starts at 0 is read at y 0 and y 20.
    const auto probe = [this](const QRect &band) {
        const QImage shot = table().viewport()->grab().toImage();
        const QPoint at(band.right() - 3, 0);
        return std::pair{shot.pixelColor(at.x(), band.top()), shot.pixelColor(at.x(), band.top() + band.height() / 2)};
    };
    const QColor highlight = QApplication::palette(&table()).color(QPalette::Active, QPalette::Highlight);
    for (const QRect &band : bands) {
        const auto [line, middle] = probe(band);
        EXPECT_EQ(line.rgb(), highlight.rgb()) << "a 1-point line of the highlight colour on top";
        EXPECT_NE(middle.rgb(), QColor(Qt::white).rgb());
    }
    const QImage shot = table().viewport()->grab().toImage();
    EXPECT_EQ(shot.pixelColor(bands[0].right() - 3, table().rowViewportPosition(2) + 2).rgb(),
              table().palette().color(QPalette::Base).rgb())
        << "row 3 is not selected";

    // Moves the focus to the page while the window stays as it is. The selection does not change,
    // so the band measured before can be probed again in its unfocused colours.
    window->focusPageView();
    QApplication::processEvents();
    const auto [greyLine, greyMiddle] = probe(bands[0]);
    EXPECT_EQ(greyLine.red(), greyLine.green());
    EXPECT_EQ(greyMiddle.green(), greyMiddle.blue());
}

TEST_F(EventListWindowTest, ARowSelectedRecoloursItsDatesWithoutMeasuringThemAgain)
{
    // repaint() draws at once, unlike update(), so the count read next already includes the
    // measuring for the rows on show. The count only has meaning as a difference: equal means
    // remembered widths were used, higher means texts were measured again.
    table().viewport()->repaint();
    const int measured = table().startDateDelegate()->measurements();
    ASSERT_GT(measured, 0);
    document().setSelectedEvents({event(1)});
    table().viewport()->repaint();
    EXPECT_EQ(table().startDateDelegate()->measurements(), measured);
    // Which form of a date fits depends on the column's width, so what was measured for the old
    // width cannot serve for the new one.
    table().setColumnWidth(CalendarEventArrayController::StartDateColumn, 90);
    table().viewport()->repaint();
    EXPECT_GT(table().startDateDelegate()->measurements(), measured) << "a new width is measured";
}

TEST_F(EventListWindowTest, ColumnStatesRestoreStrictly)
{
    // Goes through the header by visual position and maps each to its logical column, so the
    // result is the order the user sees and not the model's.
    const auto order = [this] {
        QStringList identifiers;
        const QHeaderView *header = table().horizontalHeader();
        for (int visual = 0; visual < header->count(); ++visual)
            identifiers << CalendarEventArrayController::columnIdentifier(header->logicalIndex(visual));
        return identifiers;
    };
    const auto archive = [](const QVariantList &states) { return *Archive::encode(states); };
    const auto state = [](const char *identifier, double width) {
        return QVariantMap{{QStringLiteral("identifier"), QString::fromLatin1(identifier)}, {QStringLiteral("width"), width}};
    };
    const QStringList initial = order();
    struct Case
    {
        const char *name;
        QByteArray data;
        bool restored;
        QStringList expected;
    };
    // Columns that an archive does not name follow the named ones in their usual order, so an
    // archive of the end date alone gives end, title, start. An unknown name is passed over as
    // long as a known one is left; with none left, with unreadable data or with a width that is no
    // number, the whole archive is refused and the order stays as it was.
    const std::vector<Case> cases{
        {"end date only", archive({state("endDateAndTime", 77)}), true,
         {QStringLiteral("endDateAndTime"), QStringLiteral("title"), QStringLiteral("startDateAndTime")}},
        {"unknown skipped", archive({state("location", 50), state("startDateAndTime", 60)}), true,
         {QStringLiteral("startDateAndTime"), QStringLiteral("title"), QStringLiteral("endDateAndTime")}},
        {"names none", archive({state("location", 50)}), false, initial},
        {"damaged", QByteArray("\xa1\x01", 2), false, initial},
        {"a width of text", archive({QVariantMap{{QStringLiteral("identifier"), QStringLiteral("title")},
                                                 {QStringLiteral("width"), QStringLiteral("wide")}}}),
         false, initial},
    };
    const QByteArray start = EventTableColumns::archivedColumnStates(table());
    for (const Case &test : cases) {
        // Each case begins from the same columns. Without this a refused archive would be checked
        // against the order the case before it had left.
        ASSERT_TRUE(EventTableColumns::restoreColumnStatesFromArchive(table(), start));
        EXPECT_EQ(EventTableColumns::restoreColumnStatesFromArchive(table(), test.data), test.restored) << test.name;
        EXPECT_EQ(order(), test.expected) << test.name;
    }
    ASSERT_TRUE(EventTableColumns::restoreColumnStatesFromArchive(table(), cases[0].data));
    EXPECT_EQ(table().columnWidth(CalendarEventArrayController::EndDateColumn), 77);
    ASSERT_TRUE(EventTableColumns::restoreColumnStatesFromArchive(table(), start));
    EXPECT_TRUE(document().settings().eventTableColumns().archive.isEmpty()) << "only the user's columns are kept";

    // The end date's column dragged first by the user is kept in the document.
    dragColumnFirst(CalendarEventArrayController::EndDateColumn);
    // The user's order is noted, the initial one is put back, and then the archive from the
    // document is applied. The last comparison therefore shows that the document holds the dragged
    // order, not that the header merely kept it.
    const QStringList moved = order();
    EXPECT_EQ(moved.constFirst(), QStringLiteral("endDateAndTime"));
    ASSERT_TRUE(EventTableColumns::restoreColumnStatesFromArchive(table(), start));
    EXPECT_TRUE(EventTableColumns::restoreColumnStatesFromArchive(table(), document().settings().eventTableColumns().archive));
    EXPECT_EQ(order(), moved);
}

TEST_F(EventListWindowTest, TheSplitRecordsShowingAndWidthAndKeepsTheWidthOnResize)
{
    YMSplitSubview *pane = split().listPane();
    EXPECT_NEAR(pane->dimension(), 250, 1);
    EXPECT_EQ(EventListSplit::PointsPerSecond, 1200);
    // The animation's length follows from the distance: 600 points at 1200 points per second take
    // half a second.
    EXPECT_DOUBLE_EQ(*split().splitViewWillAnimateSubview(split().view(), pane, 600), 0.5);

    window->resize(1300, 700);
    QApplication::processEvents();
    EventLoopTurn::finish();
    EXPECT_NEAR(pane->dimension(), 250, 1) << "the page takes the change";

    window->router().perform(QStringLiteral("toggleEventsList:"));
    // Collapsing is animated, so the state is polled until it arrives; the setting, the button and
    // the menu title are read only afterwards.
    QTRY_VERIFY(pane->isCollapsed());
    EXPECT_FALSE(document().settings().eventTableShowing());
    EXPECT_FALSE(window->bottomBar()->toggleEventsButton()->isChecked());
    EXPECT_EQ(window->router().validate(QStringLiteral("toggleEventsList:")).title, ovString(QStringLiteral("ShowEventsListMenuItem")));

    window->router().perform(QStringLiteral("toggleEventsList:"));
    // Waits for status() to come back to 0 as well, since the pane may count as not collapsed
    // before its animation has ended and its width is final.
    QTRY_VERIFY(!pane->isCollapsed() && pane->status() == 0);
    EXPECT_TRUE(document().settings().eventTableShowing());
    EXPECT_TRUE(window->bottomBar()->toggleEventsButton()->isChecked());
    // The width of the open list survives the round trip: collapsing must not have recorded the
    // shrinking pane's width in its place.
    EXPECT_NEAR(document().settings().eventTableWidth(), 250, 1);
}

// The divider dragged to give the list more room: it goes to the dates until
// they show their short forms with the times, then to the title until the
// longest one shows whole, then to the dates until they show their full
// forms, not all of it to the last column.
TEST_F(EventListWindowTest, ARoomierListWidensTheDatesToTheirShortFormsThenTheTitleThenTheDatesToTheirFullForms)
{
    const QString longTitle = QStringLiteral("Holiday trip to the mountains with the family");
    // Every event gets a time of 10:30 and its own day from 10 to 13 January, so that all dates
    // have a time to show or to drop. The dates are set before the title, while the row numbers
    // still mean the same events.
    for (int row = 0; row < list().rowCount(); ++row) {
        Event *shown = event(row);
        shown->setAllDay(false);
        shown->setStartDate(CalendarDate(2008, 1, 10 + row, 10, 30));
    }
    // "Holiday" sorts after Delta, so this event moves from the first row to the last. The
    // measurements below go through all rows and do not depend on where it is.
    event(0)->setTitle(longTitle);
    EventLoopTurn::finish();
    QApplication::processEvents();
    const QHeaderView &header = *table().horizontalHeader();
    const auto width = [&header](int column) { return header.sectionSize(column); };
    // Returns the viewport's width and not the pane's, because it is the viewport that the columns
    // share.
    const auto listWidth = [this](double points) {
        split().listPane()->setDimension(points);
        QApplication::processEvents();
        return table().viewport()->width();
    };
    const QFontMetricsF metrics(table().font());
    // The width at which the longest title shows whole, computed independently of the table so
    // that the columns are checked against a number of the test's own.
    const int titleFits = EventTitleDelegate::TextInset + 4 + table().fontMetrics().horizontalAdvance(longTitle);

    // Where a column's dates all show their short forms with their times.
    const auto shortFits = [this, &metrics](CalendarDate (Event::*date)() const) {
        // A column fits only when its widest date does, so the largest width over all rows counts.
        // The inset is added twice below, once for each side of the cell.
        int widest = 0;
        for (int row = 0; row < list().rowCount(); ++row) {
            const CalendarDate shown = (event(row)->*date)();
            widest = std::max(widest, EventDateText::fullWidth(
                                          EventDateText::textWidth(metrics, EventDateText::dayText(shown, EventDateText::Short, QLocale())),
                                          EventDateText::textWidth(metrics, EventDateText::timeText(shown, QLocale()))));
        }
        return 2 * EventDateDelegate::Inset + widest;
    };
    const int startFits = shortFits(&Event::startDateAndTime);
    const int endFits = shortFits(&Event::endDateAndTime);

    const int narrow = listWidth(250);
    const int title = width(CalendarEventArrayController::TitleColumn);
    const int start = width(CalendarEventArrayController::StartDateColumn);
    const int end = width(CalendarEventArrayController::EndDateColumn);
    // The title must lack more than 40 points, since the growth below offers it about 20 beyond
    // what the dates take. It then cannot be satisfied, and no room passes on to the third stage.
    ASSERT_LT(title, titleFits - 40);
    ASSERT_LT(start, startFits);
    ASSERT_LT(end, endFits);
    // What both date columns lack together. If start has 60 and needs 90, and end has 60 and needs
    // 95, this is 65; a list grown by 85 then gives 30 and 35 to the dates and the remaining 20 to
    // the title.
    const int toShortForms = startFits - start + endFits - end;
    const int grown = listWidth(250 + toShortForms + 20) - narrow;
    ASSERT_GT(grown, toShortForms);
    EXPECT_EQ(width(CalendarEventArrayController::StartDateColumn), startFits);
    EXPECT_EQ(width(CalendarEventArrayController::EndDateColumn), endFits);
    EXPECT_EQ(width(CalendarEventArrayController::TitleColumn), title + grown - toShortForms);

    // With ample room the later stages are reached: the title is whole and the dates have gone on
    // to their full forms.
    listWidth(1000);
    EXPECT_GE(width(CalendarEventArrayController::TitleColumn), titleFits);
    const std::pair<int, CalendarDate> dates[]{
        {CalendarEventArrayController::StartDateColumn, event(0)->startDateAndTime()},
        {CalendarEventArrayController::EndDateColumn, event(0)->endDateAndTime()}};
    for (const auto &[column, date] : dates) {
        SCOPED_TRACE(column);
        const EventDateText shown =
            EventDateText::fit(date, false, width(column) - 2 * EventDateDelegate::Inset, metrics, QLocale());
        EXPECT_EQ(shown.style, EventDateText::Full);
        EXPECT_FALSE(shown.time.isEmpty());
    }
}

// A 400-point list with a title longer than it: the dates keep their short
// forms with their times, the title takes the rest. The columns, one of them
// widened by hand, come back as they were after the list is collapsed and
// opened again, and the document keeps them as they were set.
TEST_F(EventListWindowTest, TheDatesKeepTheirShortFormsAndTheColumnsComeBackAfterACollapse)
{
    for (int row = 0; row < list().rowCount(); ++row) {
        Event *shown = event(row);
        shown->setAllDay(false);
        // With four rows the days run from 27 to 30 April, the last ones that April has; a fifth
        // event in the fixture would ask for 31 April.
        shown->setStartDate(CalendarDate(2008, 4, 27 + row, 10, 30));
    }
    event(0)->setTitle(QStringLiteral("Holiday trip to the mountains with the whole family and the neighbours"));
    EventLoopTurn::finish();
    QApplication::processEvents();
    QHeaderView &header = *table().horizontalHeader();
    // The order is title, start, end, whatever the visual order of the columns; the indexes used
    // on these arrays below rely on it.
    const auto widths = [&header] {
        return std::array{header.sectionSize(CalendarEventArrayController::TitleColumn),
                          header.sectionSize(CalendarEventArrayController::StartDateColumn),
                          header.sectionSize(CalendarEventArrayController::EndDateColumn)};
    };
    split().listPane()->setDimension(400);
    QApplication::processEvents();
    const QFontMetricsF metrics(table().font());
    for (int row = 0; row < list().rowCount(); ++row) {
        for (const auto &[column, date] : {std::pair{CalendarEventArrayController::StartDateColumn, event(row)->startDateAndTime()},
                                           std::pair{CalendarEventArrayController::EndDateColumn, event(row)->endDateAndTime()}}) {
            SCOPED_TRACE(testing::Message() << "row " << row << ", column " << column);
            const EventDateText shown = EventDateText::fit(date, false, header.sectionSize(column) - 2 * EventDateDelegate::Inset,
                                                           metrics, QLocale());
            // fit() gives up the time when the column is too narrow, so an empty time means the
            // column fell below the short form.
            EXPECT_FALSE(shown.time.isEmpty()) << "the short form with the time, at least";
            // The texts that fit() chose are measured again: even the narrowest form it can fall
            // back to must really fit inside the insets.
            EXPECT_GE(header.sectionSize(column) - 2 * EventDateDelegate::Inset,
                      EventDateText::fullWidth(EventDateText::textWidth(metrics, shown.date),
                                               EventDateText::textWidth(metrics, shown.time)))
                << "whole";
        }
    }
    EXPECT_GT(widths()[0], 100) << "the title takes the rest";

    dragColumnEdge(CalendarEventArrayController::StartDateColumn, 30);
    QApplication::processEvents();
    // The widths after the user's drag, against which both the reopened list and the document's
    // archive are compared.
    const std::array set = widths();
    window->router().perform(QStringLiteral("toggleEventsList:"));
    QTRY_VERIFY(split().listPane()->isCollapsed());
    window->router().perform(QStringLiteral("toggleEventsList:"));
    QTRY_VERIFY(!split().listPane()->isCollapsed() && split().listPane()->status() == 0);
    QApplication::processEvents();
    EXPECT_EQ(widths(), set);

    EXPECT_EQ(set[1], header.sectionSize(CalendarEventArrayController::StartDateColumn));
    // The user's widths are stored together with the list width they were made for, which lets
    // them come back as set when the list has that width again.
    EXPECT_EQ(document().settings().eventTableColumns().setForListWidth, table().viewport()->width());
    ASSERT_TRUE(EventTableColumns::restoreColumnStatesFromArchive(table(), document().settings().eventTableColumns().archive));
    EXPECT_EQ(widths(), set) << "as kept in the document";
}

// A list whose width comes from the document, opened again or new after
// another was closed, shares the whole of it by the rule: the columns of a
// list dragged to that width, their edges at the list's, also after the list
// is collapsed and opened again. Columns the user set by hand come back as
// set, at the list's width they were set for.
TEST_F(EventListWindowTest, AWidthFromTheDocumentIsSharedByTheRuleAndTheUsersColumnsComeBackAsSet)
{
    // This test closes a document, which records the width of its list in this user setting;
    // scoping it keeps that from reaching other tests.
    const ScopedUserSetting lastWidth{LastClosedDocumentEventTableWidth};
    for (int row = 0; row < list().rowCount(); ++row) {
        event(row)->setAllDay(false);
        event(row)->setStartDate(CalendarDate(2008, 4, 27 + row, 10, 30));
    }
    event(0)->setTitle(QStringLiteral("Holiday trip to the mountains with the family"));
    EventLoopTurn::finish();
    // Takes the window as a parameter because three different windows are compared here: the
    // fixture's own, reopened ones and a fresh one.
    const auto widthsOf = [](const CalendarWindow &shown) {
        const QHeaderView &header = *shown.eventList().table()->horizontalHeader();
        return std::array{header.sectionSize(CalendarEventArrayController::TitleColumn),
                          header.sectionSize(CalendarEventArrayController::StartDateColumn),
                          header.sectionSize(CalendarEventArrayController::EndDateColumn)};
    };
    // The columns fill the list when their widths add up to the viewport's exactly, with neither a
    // strip left over nor a column running past the edge.
    const auto fillsTheList = [&widthsOf](const CalendarWindow &shown) {
        const std::array widths = widthsOf(shown);
        return widths[0] + widths[1] + widths[2] == shown.eventList().table()->viewport()->width();
    };
    const auto collapseAndExpand = [](CalendarWindow &shown) {
        const YMSplitSubview *pane = shown.eventList().split().listPane();
        shown.router().perform(QStringLiteral("toggleEventsList:"));
        QTRY_VERIFY(pane->isCollapsed());
        shown.router().perform(QStringLiteral("toggleEventsList:"));
        QTRY_VERIFY(!pane->isCollapsed() && pane->status() == 0);
        QApplication::processEvents();
    };
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Trip.orvane"));
    // Saves the fixture's document and opens the file as a second document in a window of its own.
    // The first save has to name a path; later ones go to the same package. saveAs() returns an
    // optional that is empty on success, while saveDocument() returns true.
    const auto savedAndOpened = [this, &path] {
        if (document().packagePath().isEmpty())
            EXPECT_FALSE(DocumentPackage::saveAs(document(), path).has_value());
        else
            EXPECT_TRUE(DocumentSaving::saveDocument(document()));
        DocumentOpenResult opened = DocumentLifecycle::open(path);
        EXPECT_TRUE(opened.document);
        auto shown = std::make_unique<CalendarWindow>(std::move(opened.document), host);
        // The same size as the fixture's window, so that the columns of both can be compared point
        // by point.
        shown->resize(window->size());
        shown->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(shown.get()));
        QApplication::processEvents();
        return shown;
    };

    split().listPane()->setDimension(510);
    QApplication::processEvents();
    const std::array dragged = widthsOf(*window);
    EXPECT_TRUE(fillsTheList(*window));
    {
        // Held in a scope of its own, so the reopened window is gone before the fixture's document
        // is changed and saved again to the same path.
        const std::unique_ptr<CalendarWindow> reopened = savedAndOpened();
        EXPECT_EQ(widthsOf(*reopened), dragged) << "opened again";
        collapseAndExpand(*reopened);
        EXPECT_EQ(widthsOf(*reopened), dragged) << "collapsed and opened again";
    }

    // Narrowing the title column by hand turns the widths into the user's own. From here on they
    // must come back with the 40-point strip and not be spread over the list again by the rule.
    dragColumnEdge(CalendarEventArrayController::TitleColumn, -40);
    QApplication::processEvents();
    const std::array set = widthsOf(*window);
    EXPECT_EQ(set[0], dragged[0] - 40);
    EXPECT_FALSE(fillsTheList(*window)) << "a strip is left as the user left it";
    {
        const std::unique_ptr<CalendarWindow> reopened = savedAndOpened();
        EXPECT_EQ(widthsOf(*reopened), set) << "as the user set them";
        collapseAndExpand(*reopened);
        EXPECT_EQ(widthsOf(*reopened), set);
    }

    // Closing records this list's width of 510. The next document is made without a width of its
    // own and so shows where a new list takes it from.
    DocumentLifecycle::close(document());
    const std::unique_ptr<CalendarWindow> fresh =
        std::make_unique<CalendarWindow>(calendarDocument(12), host);
    fresh->resize(window->size());
    fresh->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fresh.get()));
    QApplication::processEvents();
    EXPECT_NEAR(fresh->eventList().split().listPane()->dimension(), 510, 1) << "the last closed list's width";
    EXPECT_TRUE(fillsTheList(*fresh)) << "a new document";
}

// The widths the columns are fitted to are remembered between resizes, and
// follow a title or a date changed and the list's font changed.
TEST_F(EventListWindowTest, TheColumnsWantedWidthsFollowTitlesDatesAndTheFont)
{
    // The turn is finished first so that the changes to the events have reached the list before it
    // is asked. The hint is called through QAbstractItemView because the function is public there
    // but protected in QTableView.
    const auto wanted = [this] {
        EventLoopTurn::finish();
        QApplication::processEvents();
        const QAbstractItemView &view = table();
        return std::array{view.sizeHintForColumn(CalendarEventArrayController::TitleColumn),
                          view.sizeHintForColumn(CalendarEventArrayController::StartDateColumn)};
    };
    // Works the widths out afresh from the texts and the table's present font. The metrics are
    // built inside the lambda, so a call after the font change measures in the new font.
    const auto measured = [this](const QString &title, const CalendarDate &start) {
        const QFontMetricsF metrics(table().font());
        const int day = EventDateText::textWidth(metrics, EventDateText::dayText(start, EventDateText::Full, QLocale()));
        const int time = EventDateText::textWidth(metrics, EventDateText::timeText(start, QLocale()));
        return std::array{EventTitleDelegate::TextInset + 4 + table().fontMetrics().horizontalAdvance(title),
                          2 * EventDateDelegate::Inset + EventDateText::fullWidth(day, time)};
    };
    for (int row = 0; row < list().rowCount(); ++row)
        event(row)->setAllDay(false);
    // Wednesday in September: the longest day and month names in English.
    const CalendarDate longest(2008, 9, 24, 23, 55);
    event(0)->setStartDate(longest);
    event(0)->setTitle(QStringLiteral("A title longer than any other here"));
    // The result is not needed; the call makes the table work out and remember its widths. Without
    // it the changes below would meet nothing remembered that could be out of date.
    wanted();

    const QString longer = QStringLiteral("A title longer still than the one before it was");
    // Both long titles begin with "A" and the other events with B, C and D, so event(0) remains
    // the same event through the whole test.
    event(0)->setTitle(longer);
    EXPECT_EQ(wanted(), measured(longer, longest)) << "a title changed";

    // One week earlier, so again a Wednesday in September: still the widest date in the column,
    // and the expected width can be computed from it alone.
    const CalendarDate moved(2008, 9, 17, 22, 55);
    event(0)->setStartDate(moved);
    EXPECT_EQ(wanted(), measured(longer, moved)) << "a date changed";

    QFont larger = table().font();
    // Doubling needs a font sized in points; for one sized in pixels pointSizeF() is -1.
    larger.setPointSizeF(larger.pointSizeF() * 2);
    table().setFont(larger);
    const std::array afterFont = wanted();
    EXPECT_EQ(afterFont, measured(longer, moved)) << "the font changed";
    EXPECT_GT(afterFont[0], measured(longer, moved)[0] / 2 + 20);
}

// A new document's list in German, British and American English, its events
// made one by one as Insert > New Event makes them, their titles typed in
// the list, then moved to days with long names: after each, every date in
// the list shows whole with its time. The columns are fitted as rows come
// and change, not only when the list is resized: left as they were while
// the list was empty, the title took nearly all of it.
TEST(EventListNewDocument, EveryDateShowsWholeAsEventsAreAddedOneByOne)
{
    ScopedUserSetting shownTypes{EventListShownTypes};
    UserSettings::standard().setInteger(7, EventListShownTypes);
    QuietWindowHost host;
    ScriptedPrompter prompter;
    const ScopedPrompter scripted{prompter};
    // New events take their date from the clock when no day is selected, so a fixed one keeps the
    // widths independent of the day on which the test runs.
    const ScopedClock clock(CalendarDate(2008, 1, 10, 23, 55));
    // All four are Wednesdays, which has a long name in German as in English, in months whose
    // names differ in length.
    const CalendarDate days[]{CalendarDate(2008, 9, 24, 23, 55), CalendarDate(2008, 2, 27, 10, 30),
                              CalendarDate(2008, 11, 19, 12, 0), CalendarDate(2008, 12, 31, 18, 45)};
    for (const char *name : {"de_DE", "en_GB", "en_US"}) {
        SCOPED_TRACE(name);
        // Set before the window is made, since QLocale() takes the default of the moment it is
        // constructed. It is declared before the window and so outlives it within the round.
        const ScopedDefaultLocale scoped{QLocale(QString::fromLatin1(name))};
        std::unique_ptr<CalendarDocument> made = calendarDocument(12);
        made->settings().setEventTableShowing(true);
        CalendarWindow window(std::move(made), host);
        window.resize(900, 700);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QApplication::processEvents();
        EventTableView &table = *window.eventList().table();
        const QHeaderView &header = *table.horizontalHeader();
        const auto expectEveryDateWhole = [&](const char *when) {
            const QFontMetricsF metrics(table.font());
            const CalendarEventArrayController &list = window.eventList().controller();
            for (int row = 0; row < list.rowCount(); ++row) {
                for (const int column : {CalendarEventArrayController::StartDateColumn,
                                         CalendarEventArrayController::EndDateColumn}) {
                    // The date is read from the model's cell, so that one loop serves both
                    // columns.
                    const CalendarDate date =
                        list.index(row, column).data(Qt::EditRole).value<CalendarDate>();
                    const int width = header.sectionSize(column) - 2 * EventDateDelegate::Inset;
                    const EventDateText shown = EventDateText::fit(date, false, width, metrics, QLocale());
                    SCOPED_TRACE(testing::Message() << when << ", row " << row << ", column " << column << ": "
                                                    << shown.date.toStdString() << " in " << width << " of the list's "
                                                    << table.viewport()->width());
                    EXPECT_FALSE(shown.time.isEmpty()) << "the time dropped";
                    // elidedText() returns its text unchanged when it fits, so equality means that
                    // nothing was cut. The room for the date is what the cell has left after the
                    // time and the gap before it.
                    EXPECT_EQ(metrics.elidedText(shown.date, Qt::ElideRight,
                                                 width - EventDateText::TimeGap - metrics.horizontalAdvance(shown.time)),
                              shown.date)
                        << "cut";
                }
            }
        };
        // Each event is checked twice, on the day the clock gives it and after its move to a long
        // date, and the earlier ones stay in the list. Columns fitted only once would fail at a
        // later event.
        for (const CalendarDate &day : days) {
            ASSERT_TRUE(window.router().perform(QStringLiteral("newCalendarEvent:")));
            auto *editor = table.viewport()->findChild<QLineEdit *>();
            ASSERT_NE(editor, nullptr);
            QTest::keyClicks(editor, QStringLiteral("Dentist"));
            QTest::keyClick(editor, Qt::Key_Return);
            QApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EventLoopTurn::finish();
            QApplication::processEvents();
            expectEveryDateWhole("made");
            // The new event is still the selected one after its title was typed. value(0) gives
            // null for an empty selection and the cast keeps it null, so the assertion below
            // covers both an empty selection and a wrong type.
            auto *event = dynamic_cast<Event *>(window.document().selectedEvents().value(0));
            ASSERT_NE(event, nullptr);
            event->setStartDate(day);
            EventLoopTurn::finish();
            QApplication::processEvents();
            expectEveryDateWhole("moved");
        }
    }
    EventLoopTurn::finish();
}

// The document asks for a closed list with a width of 333. Building, resizing and showing the
// window move the split about, and none of that may be written back as if the user had done it.
TEST(EventListSetUp, NothingIsRecordedWhileTheWindowIsSetUp)
{
    ScopedUserSetting shownTypes{EventListShownTypes};
    QuietWindowHost host;
    std::unique_ptr<CalendarDocument> made = calendarDocument(2);
    made->settings().setEventTableShowing(false);
    made->settings().setEventTableWidth(333);
    // Kept because the window takes over the document; it is valid only until the window is
    // deleted at the end of the test.
    CalendarDocument *document = made.get();
    auto *window = new CalendarWindow(std::move(made), host);
    window->resize(800, 600);
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_FALSE(document->settings().eventTableShowing());
    EXPECT_EQ(document->settings().eventTableWidth(), 333);
    EXPECT_TRUE(window->eventList().split().listPane()->isCollapsed());
    delete window;
    EventLoopTurn::finish();
}

// Insert > New Event: on the day selected on a grid, else on the page; its
// title, selected so that typing replaces it, is typed in place on the grid
// that shows it, or in the list when no grid does. Return ends the edit.
TEST_F(EventListWindowTest, ANewEventGoesOnTheSelectedDayOfAGridOrThePageAndItsTitleIsTypedWhereItShows)
{
    auto *grid = dynamic_cast<Grid *>(document().elementCreation().addDisplayItemOfType(ElementType::MonthGrid));
    ASSERT_NE(grid, nullptr);
    EventLoopTurn::finish();
    CalendarView &page = window->scrollView()->calendarView();
    // Draws the page at once, so that the grid has been laid out before a day on it is selected
    // and a title edited in it.
    page.repaint();
    document().undoManager()->removeAllActions();
    const QString newTitle = localizedString(QStringLiteral("NewEventName"), OVStringsTable);

    struct Case
    {
        const char *name;
        bool daySelected;
        bool gridOnPage;
        CalendarDate expectedDay;
    };
    const ScopedClock clock(CalendarDate(2008, 1, 10, 9, 0));
    // The order matters: the case without a grid removes it from all pages and does not put it
    // back, so it has to be the last.
    for (const Case &test : {Case{"a day selected on a grid", true, true, CalendarDate(2008, 1, 17)},
                             Case{"the page's month, which the grid shows", false, true, CalendarDate(2008, 1, 10)},
                             Case{"the page's month, no grid", false, false, CalendarDate(2008, 1, 10)}}) {
        SCOPED_TRACE(test.name);
        if (!test.gridOnPage) {
            document().currentLayout()->removeDisplayItemsObject(grid, CalendarLayout::PageScope::AllPages);
            EventLoopTurn::finish();
            page.repaint();
            document().undoManager()->removeAllActions();
        }
        // Set in every round, because the grid is left selected by the case before; with no day
        // wanted, the selection is emptied.
        document().setSelectedDisplayItems(test.daySelected ? QList<DisplayItem *>{grid} : QList<DisplayItem *>{});
        if (test.daySelected)
            grid->selectDate(CalendarDate(2008, 1, 17), SelectionChange::Replace);
        const std::string before = titles();
        window->router().perform(QStringLiteral("newCalendarEvent:"));
        const QList<ManagedObject *> selected = document().selectedEvents();
        ASSERT_EQ(selected.size(), 1);
        auto *made = dynamic_cast<Event *>(selected.first());
        EXPECT_EQ(made->startDate(), test.expectedDay);
        if (test.gridOnPage) {
            EXPECT_EQ(document().selectedDisplayItems(), QList<DisplayItem *>{grid});
            EXPECT_TRUE(grid->selection().selectedDayLayouts().isEmpty()) << "no day stays selected";
            EXPECT_EQ(grid->gridSelectedEvents(), QList<ManagedObject *>{made});
            // The edit may begin only in a later turn of the event loop, so it is waited for
            // before the focus widget is examined.
            QTRY_VERIFY(grid->eventWithTitleBeingEdited() == made);
            auto *editor = qobject_cast<QTextEdit *>(QApplication::focusWidget());
            ASSERT_NE(editor, nullptr);
            EXPECT_TRUE(page.isAncestorOf(editor)) << "typed in place on the page";
            // The whole default name is selected, so the first key typed replaces it; otherwise
            // the title would end as the name with "Dentist" attached.
            EXPECT_EQ(editor->textCursor().selectedText(), newTitle);
            EXPECT_EQ(table().viewport()->findChild<QLineEdit *>(), nullptr) << "not in the list";
            QTest::keyClicks(editor, QStringLiteral("Dentist"));
            QTest::keyClick(editor, Qt::Key_Return);
            EXPECT_FALSE(grid->eventWithTitleBeingEdited()) << "Return ends the edit";
        } else {
            auto *editor = table().viewport()->findChild<QLineEdit *>();
            ASSERT_NE(editor, nullptr);
            EXPECT_TRUE(editor->isVisible()) << "the title is typed in the list";
            EXPECT_EQ(editor->selectedText(), newTitle);
            QTest::keyClicks(editor, QStringLiteral("Dentist"));
            QTest::keyClick(editor, Qt::Key_Return);
            QApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        EventLoopTurn::finish();
        EXPECT_EQ(made->title(), QStringLiteral("Dentist"));
        // The first undo takes back the typed title and the second the event itself. Comparing
        // with the titles from before the command shows that two steps are enough.
        document().undoManager()->undo();
        document().undoManager()->undo();
        EventLoopTurn::finish();
        EXPECT_EQ(titles(), before) << "the title and the event, a step each";
        // Also drops the redo steps left by the two undos, so the next case starts from an empty
        // stack.
        document().undoManager()->removeAllActions();
    }
}

TEST_F(EventListWindowTest, TheContextMenuIsBuiltPerClickAndGoToEventSaysWhenNoPageShowsIt)
{
    const auto titlesOf = [](const QMenu &menu) {
        QStringList shown;
        for (const QAction *action : menu.actions())
            if (!action->isSeparator())
                shown << action->text();
        return shown;
    };
    document().setSelectedEvents({event(0), event(1)});
    // Two rows are selected but row 3 is not one of them, so building the menu there must first
    // make row 3 the whole selection.
    const std::unique_ptr<QMenu> onUnselected = table().menuForPoint(rowCentre(3));
    EXPECT_EQ(document().selectedEvents(), QList<ManagedObject *>{event(3)}) << "the row clicked alone";
    EXPECT_TRUE(titlesOf(*onUnselected).contains(ovString(QStringLiteral("GoToEventMenuItem"))));
    EXPECT_TRUE(titlesOf(*onUnselected).contains(ovString(QStringLiteral("CutEventMenuItem"))));

    const QPoint below(20, table().rowViewportPosition(3) + 3 * table().rowHeight(0));
    const std::unique_ptr<QMenu> onNothing = table().menuForPoint(below);
    EXPECT_FALSE(titlesOf(*onNothing).contains(ovString(QStringLiteral("CutEventMenuItem"))));
    EXPECT_FALSE(titlesOf(*onNothing).contains(ovString(QStringLiteral("GoToEventMenuItem"))));
    EXPECT_TRUE(titlesOf(*onNothing).contains(ovString(QStringLiteral("NewEventMenuItem"))));

    // An event outside the calendar's year: no page shows it.
    Event *outside = event(3);
    outside->setStartDate(CalendarDate(2010, 6, 1));
    EventLoopTurn::finish();
    document().setSelectedEvents({outside});
    // The answer is queued before the call, as goToEvent() asks for it while it runs.
    prompter.answerAlert(AlertAnswer::First);
    table().goToEvent();
    ASSERT_EQ(prompter.alerts().size(), 1u);
    EXPECT_TRUE(prompter.alerts().back().messageText.contains(outside->title()));
    EXPECT_EQ(prompter.alerts().back().window, window.data()) << "a sheet on the list's window";
}

// A right click on a row opens the menu: its entries speak of every
// selected event, and its default look entry gives them all the default
// look as one named step, asking first.
TEST_F(EventListWindowTest, TheContextMenuSpeaksOfTheSelectedEventsAndGivesThemTheDefaultLook)
{
    const auto rightClickAndChoose = [this](int row, const char *entryKey) {
        QStringList shown;
        const QString entry = ovString(QLatin1String(entryKey));
        // The menu runs an event loop of its own, so sendEvent() below returns only after the menu
        // has closed. The timer is therefore started first and fires inside that loop. The
        // references it captures stay valid, as this lambda is still waiting in sendEvent().
        QTimer::singleShot(0, [&shown, &entry] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return ADD_FAILURE() << "no menu";
            QAction *chosen = nullptr;
            for (QAction *action : menu->actions()) {
                if (action->isSeparator())
                    continue;
                shown << action->text();
                if (action->text() == entry)
                    chosen = action;
            }
            if (!chosen || !chosen->isEnabled()) {
                // The menu has to be closed on failure too, or its loop would go on and the test
                // would hang instead of failing.
                menu->close();
                return ADD_FAILURE() << "no entry " << entry.toStdString();
            }
            menu->setActiveAction(chosen);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        QContextMenuEvent click(QContextMenuEvent::Mouse, rowCentre(row), table().viewport()->mapToGlobal(rowCentre(row)));
        QApplication::sendEvent(table().viewport(), &click);
        return shown;
    };
    const QColor changedColor(Qt::red);
    for (int row = 0; row < list().rowCount(); ++row)
        event(row)->changeColor(changedColor);
    // The colouring is settled and then removed from the undo stack, so that the default look is
    // the one step left to find there.
    EventLoopTurn::finish();
    document().undoManager()->removeAllActions();
    // The colours of all listed events in one string, a snapshot that shows which events changed
    // and whether an undo brought each of them back.
    const auto titleColors = [this] {
        std::string shown;
        for (const Event *listed : list().arrangedObjects())
            shown += listed->color().value_or(QColor()).name(QColor::HexArgb).toStdString() + ' ';
        return shown;
    };

    document().setSelectedEvents({event(0), event(1)});
    prompter.answerAlert(AlertAnswer::First);
    std::string before = titleColors();
    const QStringList several = rightClickAndChoose(1, "SetMultipleEventsToDefaultAppearanceMenuTitle");
    for (const char *key : {"CutEventsMenuItem", "CopyEventsMenuItem", "DeleteEventsMenuItem", "ToggleEventTypes"})
        EXPECT_TRUE(several.contains(ovString(QLatin1String(key)))) << key;
    EXPECT_FALSE(several.contains(ovString(QStringLiteral("CutEventMenuItem"))));
    EXPECT_EQ(prompter.alerts().back().messageText, ovString(QStringLiteral("SetEventsToDefaultAppearanceConfirmTitle")));
    EXPECT_NE(event(0)->color(), changedColor) << "the default look";
    EXPECT_EQ(event(1)->color(), event(0)->color());
    EXPECT_EQ(event(2)->color(), changedColor) << "unselected: kept";
    expectOneUndoStep(*document().undoManager(), titleColors, before, "SetToDefaultAppearanceActionName");

    // An unselected row is the selection alone: the entries speak of one.
    document().undoManager()->removeAllActions();
    prompter.answerAlert(AlertAnswer::First);
    before = titleColors();
    // The entry is named after the kind of event, so the key is chosen by what the event in row 3
    // is at this point.
    const char *oneKey = event(3)->allDay() ? "SetAllDayEventToDefaultAppearanceMenuTitle"
                                            : "SetTimedEventToDefaultAppearanceMenuTitle";
    const QStringList one = rightClickAndChoose(3, oneKey);
    for (const char *key : {"CutEventMenuItem", "CopyEventMenuItem", "DeleteEventMenuItem"})
        EXPECT_TRUE(one.contains(ovString(QLatin1String(key)))) << key;
    EXPECT_EQ(document().selectedEvents(), QList<ManagedObject *>{event(3)});
    EXPECT_EQ(event(3)->color(), event(0)->color());
    EXPECT_EQ(event(2)->color(), changedColor);
    expectOneUndoStep(*document().undoManager(), titleColors, before, "SetToDefaultAppearanceActionName");
}

// The list's Change Picture: titled by what it changes; a cancelled panel
// changes nothing; the picture goes to every selected event as one step.
TEST_F(EventListWindowTest, ChangePictureGivesTheSelectedEventsThePictureAsOneStep)
{
    QTemporaryDir folder;
    QImage magenta(20, 10, QImage::Format_RGB32);
    magenta.fill(Qt::magenta);
    const QString path = folder.filePath(QStringLiteral("sky.png"));
    ASSERT_TRUE(magenta.save(path));
    const CommandTable &commands = table().commands();
    const QString command = QStringLiteral("changePicture:");
    // With no event selected the same command stands for the background picture; selecting events
    // below changes its title and its target.
    EXPECT_EQ(commands.validate(command).title, ovString(QStringLiteral("ChangeBackgroundPicture")));

    Event *alpha = event(0);
    Event *bravo = event(1);
    document().setSelectedEvents({alpha, bravo});
    EventLoopTurn::finish();
    const CommandState state = commands.validate(command);
    EXPECT_TRUE(state.enabled);
    EXPECT_EQ(state.title, ovString(QStringLiteral("ChangeEventPicture")));

    // An empty optional stands for a cancelled panel. This case comes first, while the undo stack
    // is still empty, so any step it recorded would be noticed.
    prompter.answerOpenPanel(std::nullopt);
    commands.perform(command);
    EventLoopTurn::finish();
    EXPECT_EQ(alpha->image(), nullptr);
    EXPECT_FALSE(document().undoManager()->canUndo());

    prompter.answerOpenPanel(path);
    commands.perform(command);
    EventLoopTurn::finish();
    for (const Event *changed : {alpha, bravo}) {
        const auto *picture = dynamic_cast<CalendarImage *>(changed->image());
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->image().pixelColor(1, 1), QColor(Qt::magenta));
        EXPECT_GT(changed->imageWidth(), 0.0f) << "a picture box to show it in";
    }
    EXPECT_EQ(document().undoManager()->undoActionName(), localizedUndoActionName("ChangePictureActionName"));
    // A single undo must clear the picture from both events and leave nothing more to undo, which
    // shows that the two changes were recorded as one step.
    document().undoManager()->undo();
    EventLoopTurn::finish();
    EXPECT_EQ(alpha->image(), nullptr);
    EXPECT_EQ(bravo->image(), nullptr);
    EXPECT_FALSE(document().undoManager()->canUndo());
}

// Every window shows the kinds of events chosen in any list, so a window
// becoming main arranges its list again when another window changed them;
// with nothing changed it does not: a window just opened sorted its list a
// moment before, and a big document's is not sorted twice.
TEST_F(EventListWindowTest, BecomingMainArrangesTheListAgainOnlyWhenAnotherWindowChangedTheKindsShown)
{
    // The cast relies on row 0 being Alpha itself, a CalendarEvent made by the fixture; the list
    // can also hold occurrences of a series, for which it would be wrong.
    static_cast<CalendarEvent *>(event(0))->setRecurrenceValues(QVariantMap{
        {QStringLiteral("frequency"), WeeklyFreq}, {QStringLiteral("interval"), 1}, {QStringLiteral("count"), 3}});
    EventLoopTurn::finish();
    const std::string withOccurrences = titles();
    // Three weekly occurrences starting on 3 January give Alpha three rows, on the 3rd, 10th and
    // 17th, so the list grows from four rows to six.
    ASSERT_EQ(withOccurrences, "Alpha,Alpha,Alpha,Bravo,Charlie,Delta");
    QuietWindowHost otherHost;
    const auto other = std::make_unique<CalendarWindow>(calendarDocument(1), otherHost);
    other->show();
    QApplication::setActiveWindow(other.get());
    // Created after the other window has become active, so it counts only what happens from the
    // moment this window is activated again.
    QSignalSpy arranged(&list(), &CalendarEventArrayController::arranged);

    QApplication::setActiveWindow(window);
    EXPECT_EQ(arranged.size(), 0) << "nothing changed meanwhile";
    EXPECT_EQ(titles(), withOccurrences);

    QApplication::setActiveWindow(other.get());
    const std::unique_ptr<QMenu> menu = other->eventList().table()->menuForPoint(QPoint(20, 20));
    const QList<QAction *> entries = menu->actions();
    const auto occurrences = std::find_if(entries.begin(), entries.end(), [](const QAction *action) {
        return action->text() == ovString(QStringLiteral("ShowRecurringEventsMenuItem"));
    });
    ASSERT_NE(occurrences, entries.end());
    (*occurrences)->trigger();
    // The setting has already changed through the other window's menu, but this list is left as it
    // was until its window is activated; the spy then has to count exactly one arranging.
    EXPECT_EQ(titles(), withOccurrences) << "until the window becomes main";
    QApplication::setActiveWindow(window);
    EXPECT_EQ(arranged.size(), 1);
    EXPECT_EQ(titles(), "Alpha,Bravo,Charlie,Delta");
}

// The kind icon follows the event, whatever was drawn for that row before:
// a series whose own day becomes an exception keeps its fill and its all-day
// state but changes its icon.
TEST_F(EventListWindowTest, ARowsIconIsThatOfItsEventsKindAsItIsNow)
{
    auto *alpha = static_cast<CalendarEvent *>(event(0));
    alpha->setRecurrenceValues(QVariantMap{
        {QStringLiteral("frequency"), WeeklyFreq}, {QStringLiteral("interval"), 1}, {QStringLiteral("count"), 3}});
    EventLoopTurn::finish();
    const auto iconShown = [&] {
        // Looked up at each call by the event itself, since the occurrences of the series share
        // its title and the rows may be arranged anew after the exception is added.
        const int row = int(list().arrangedObjects().indexOf(alpha));
        const int height = table().rowHeight(row);
        QImage picture(60, height, QImage::Format_ARGB32);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        QStyleOptionViewItem option;
        option.initFrom(&table());
        option.rect = QRect(0, 0, 60, height);
        table().titleDelegate()->paint(&painter, option, list().index(row, CalendarEventArrayController::TitleColumn));
        painter.end();
        // Cut off where the text begins, so the comparison sees the icon alone and not the title
        // beside it.
        return picture.copy(0, 0, EventTitleDelegate::TextInset, height);
    };
    const QImage asSeries = iconShown();
    ASSERT_EQ(EventKindIcon::kindOf(*alpha), EventKindIcon::Normal);

    // The date excepted is the series' own first day, which changes the kind of the event itself
    // and not only that of a later occurrence. The kind is asserted before and after, so that
    // different pictures can be put down to the icon following it.
    alpha->recurrence()->addExceptionDate(alpha->startDate());
    EventLoopTurn::finish();
    ASSERT_EQ(EventKindIcon::kindOf(*alpha), EventKindIcon::NormalException);
    EXPECT_NE(iconShown(), asSeries);
}
