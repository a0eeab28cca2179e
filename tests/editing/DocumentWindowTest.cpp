/*
 * Drives whole document windows as a user would, through the bar under the page, the pop-ups, the
 * commands, modal sheets and the mouse, and checks the layout, the document and the undo steps
 * behind them. The windows of a test share one host that counts what it is told and one prompter
 * that answers alerts and file panels from a script. Those answers must be queued before the
 * command that asks for them. Many changes reach the widgets only when the event loop turn ends,
 * so most steps finish the turn before they read what the window shows.
 */
#include "support/CalendarDocumentFixture.h"

#include "editing/OVScrollView.h"
#include "editing/CalendarView.h"
#include "editing/eventlist/EventTableView.h"
#include "editing/window/CalendarWindow.h"
#include "elements/items/DisplayItem.h"
#include "elements/items/ItemConstants.h"
#include "editing/window/CalendarWindowHost.h"
#include "editing/window/DocumentBottomBar.h"
#include "editing/window/EventListSplit.h"
#include "editing/window/EventListWindowPart.h"
#include "editing/window/OVIntervalNamesPopUpButton.h"
#include "model/Calendar.h"
#include "model/ModelConstants.h"
#include "model/OVManagedObjectContext.h"
#include "platform/commands/CommandTable.h"
#include "platform/prompt/ScopedPrompter.h"
#include "platform/prompt/ScriptedPrompter.h"
#include "platform/settings/UserSettings.h"
#include "support/ModalDialogScript.h"
#include "widgets/buttons/KWEndCapButton.h"
#include "widgets/buttons/KWEndCapPopUpButton.h"
#include "widgets/splitview/OVSplitView.h"
#include "widgets/WidgetsConstants.h"
#include "widgets/toolbar/KWToolbar.h"
#include "widgets/toolbar/KWToolbarItem.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QFile>
#include <QImageReader>
#include <QPointer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Takes the application's place for the windows and only counts the calls. A document handed to
// replaceDocument is destroyed when the call returns, because nothing keeps the pointer.
class RecordingHost : public CalendarWindowHost
{
public:
    const CommandTable &applicationCommands() const override { return m_commands; }
    void documentWasSaved(CalendarDocument &) override { ++saves; }
    void replaceDocument(CalendarWindow &, std::unique_ptr<CalendarDocument>) override { ++replacements; }
    bool hasOtherWindows(const CalendarWindow &) const override { return othersOpen; }

    int saves = 0;
    int replacements = 0;
    // By default a closing window is told that others remain open, so it is not the last one.
    bool othersOpen = true;

private:
    CommandTable m_commands;
};

class DocumentWindowTest : public ::testing::Test
{
protected:
    // An interval of 0 gives monthly pages, 1 weekly ones. The result is a QPointer, which turns
    // null if the window is deleted, for instance on closing.
    QPointer<CalendarWindow> openWindow(int months, int interval = 0)
    {
        auto *window = new CalendarWindow(calendarDocument(months, interval), host);
        window->show();
        windows.append(window);
        return window;
    }
    // Runs before the members are destroyed, so the windows go while the host and the prompter
    // still exist. A window that has already deleted itself is a null entry here, and deleting
    // null does nothing.
    ~DocumentWindowTest() override { qDeleteAll(windows); }

    // Changes the calendar as a user would: one undo step, the document edited.
    static void edit(CalendarDocument &document)
    {
        // Moves the start from 1 January to 1 February 2008, the two dates the tests look for
        // after an undo and after an edit.
        document.calendar()->setStartDate(CalendarDate(2008, 2, 1));
        EventLoopTurn::finish();
    }

    RecordingHost host;
    QList<QPointer<CalendarWindow>> windows;
    ScriptedPrompter prompter;
    // Declared after the prompter it refers to, and so destroyed before it.
    ScopedPrompter scripted{prompter};
};

// The pop-up's current text is the name of a page, so it can be compared with the layout's
// nameOfInterval().
QString pageShown(const CalendarWindow &window)
{
    return window.bottomBar()->intervalPopUpButton()->currentText();
}

} // namespace

// Twelve months give pages 0 to 11. The test goes from 0 to 1 with the button, to 11 with the
// pop-up and back to 1 with undo, and looks at both ends, where one button must be disabled.
TEST_F(DocumentWindowTest, TheBarUnderThePageKeepsInStepWithPagesZoomAndUndo)
{
    QPointer<CalendarWindow> window = openWindow(12);
    CalendarLayout *layout = window->document().currentLayout();
    DocumentBottomBar &bar = *window->bottomBar();
    layout->setCurrentPage(0);
    EXPECT_EQ(pageShown(*window), layout->nameOfInterval(0));
    EXPECT_FALSE(bar.previousIntervalButton()->isEnabled());
    EXPECT_TRUE(bar.nextIntervalButton()->isEnabled());

    QTest::mouseClick(bar.nextIntervalButton(), Qt::LeftButton);
    EventLoopTurn::finish();
    EXPECT_EQ(layout->currentPage(), 1);
    EXPECT_EQ(pageShown(*window), layout->nameOfInterval(1));
    EXPECT_TRUE(bar.previousIntervalButton()->isEnabled());

    // QComboBox sends activated() only for a user's choice, not when code sets the index, so the
    // test emits it itself. The items carry their page numbers as data.
    Q_EMIT bar.intervalPopUpButton()->activated(bar.intervalPopUpButton()->findData(11));
    EventLoopTurn::finish();
    EXPECT_EQ(layout->currentPage(), 11);
    EXPECT_EQ(pageShown(*window), layout->nameOfInterval(11));
    EXPECT_FALSE(bar.nextIntervalButton()->isEnabled());
    EXPECT_FALSE(window->router().validate(QStringLiteral("nextLayoutInterval:")).enabled);

    // Takes back the jump from 1 to 11 alone; the click that led from 0 to 1 is a step of its own
    // and stays.
    window->document().undoManager()->undo();
    EventLoopTurn::finish();
    EXPECT_EQ(pageShown(*window), layout->nameOfInterval(1)) << "undoing the page change shows its page again";
    EXPECT_TRUE(bar.nextIntervalButton()->isEnabled());

    // The zoom is the view's: it follows the commands and makes no undo step.
    const QString undoBefore = window->document().undoManager()->undoActionName();
    KWEndCapPopUpButton &zoom = *bar.magnificationPopUpButton();
    EXPECT_EQ(zoom.currentData().toDouble(), 100);
    Q_EMIT zoom.activated(zoom.findData(200.0));
    EXPECT_EQ(layout->scale(), 200);
    // From 200 % the next step is 400 %, which is also the last: zoomIn: is disabled afterwards.
    ASSERT_TRUE(window->router().perform(QStringLiteral("zoomIn:")));
    EXPECT_EQ(layout->scale(), 400);
    EventLoopTurn::finish();
    EXPECT_EQ(zoom.currentData().toDouble(), 400);
    EXPECT_FALSE(window->router().validate(QStringLiteral("zoomIn:")).enabled);
    EventLoopTurn::finish();
    EXPECT_EQ(window->document().undoManager()->undoActionName(), undoBefore);
}

// The pop-up's date items open the go-to-date sheet with the pop-up back on
// the current page; Cancel keeps it there, OK shows the page of the date.
TEST_F(DocumentWindowTest, ThePagePopUpShowsTheCurrentPageUnderTheGoToDateSheet)
{
    // Sixty months from January 2008 make page 29 June 2010. Two years earlier is 24 pages back,
    // June 2008, which is page 5.
    QPointer<CalendarWindow> window = openWindow(60);
    CalendarLayout *layout = window->document().currentLayout();
    layout->setCurrentPage(29);
    EventLoopTurn::finish();
    OVIntervalNamesPopUpButton &popUp = *window->bottomBar()->intervalPopUpButton();
    // Opens the list and presses Return on the item, so the choice takes the way of a user's. Date
    // items are found by their tag in the same item data that holds page numbers, so a tag must
    // differ from all of those.
    const auto choose = [&popUp](int tag) {
        popUp.showPopup();
        QAbstractItemView *items = popUp.view();
        items->setCurrentIndex(popUp.model()->index(popUp.findData(tag), 0));
        QTest::keyClick(items, Qt::Key_Return);
        EventLoopTurn::finish();
    };
    struct Step
    {
        const char *name;
        int tag;
        QDialogButtonBox::StandardButton answer;
        int pageUnderSheet;
        int pageAfter;
    };
    // The earlier item presets two years back: page 5, which OK goes to.
    const Step steps[] = {
        {"earlier, OK", OVIntervalNamesPopUpButton::GoToEarlierDateTag, QDialogButtonBox::Ok, 29, 5},
        {"go to date, Cancel", OVIntervalNamesPopUpButton::GoToDateTag, QDialogButtonBox::Cancel, 5, 5},
        {"later, Cancel", OVIntervalNamesPopUpButton::GoToLaterDateTag, QDialogButtonBox::Cancel, 5, 5},
    };
    // The order of the steps matters: the first leaves the layout on page 5, where the two
    // cancelled ones begin and end.
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        QString underSheet;
        // Has to be set up before the item is chosen: the sheet is modal, so choose() does not
        // return until this has pressed a button.
        whenModalDialogShown([&](QDialog &sheet) {
            // The text is kept while the sheet is up and compared later, since afterwards the
            // pop-up may show another page.
            underSheet = popUp.currentText();
            auto *buttons = sheet.findChild<QDialogButtonBox *>();
            ASSERT_TRUE(buttons);
            QTest::mouseClick(buttons->button(step.answer), Qt::LeftButton);
        });
        choose(step.tag);
        EXPECT_EQ(underSheet, layout->nameOfInterval(step.pageUnderSheet));
        EXPECT_EQ(layout->currentPage(), step.pageAfter);
        EXPECT_EQ(pageShown(*window), layout->nameOfInterval(step.pageAfter));
        // The item's data is checked besides its text: the current item must be the page's own,
        // not the date item that was just chosen.
        EXPECT_EQ(popUp.currentData().toInt(), step.pageAfter);
    }
}

TEST_F(DocumentWindowTest, TheBarFollowsTheCurrentLayoutAndShowsANewDocumentsAtOnce)
{
    // A document whose layout was saved on its fourth page at 150 %.
    std::unique_ptr<CalendarDocument> document = calendarDocument(12);
    CalendarLayout *monthly = document->currentLayout();
    // Page and zoom are set before there is a window, so the bar can only learn them by reading
    // the layout when it is made, not from a change.
    monthly->setCurrentPage(3);
    monthly->setScale(150);
    EventLoopTurn::finish();
    auto *window = new CalendarWindow(std::move(document), host);
    // This window is not made by openWindow(), so it joins the list here to be deleted with the
    // others.
    windows.append(window);
    window->show();
    DocumentBottomBar &bar = *window->bottomBar();
    EXPECT_EQ(pageShown(*window), monthly->nameOfInterval(3));
    EXPECT_EQ(bar.intervalPopUpButton()->calendarLayout(), monthly);
    EXPECT_EQ(bar.magnificationPopUpButton()->currentData().toDouble(), 150);

    // Another layout becomes current: a weekly one on its last page at 50 %.
    Calendar *calendar = window->document().calendar();
    auto *weekly = window->document().managedObjectContext()->insertNewObject<CalendarLayout>(
        QStringLiteral("CalendarLayout"));
    weekly->setLayoutInterval(1);
    calendar->addLayoutsObject(weekly);
    // The weekly layout gets its page and zoom while the monthly one is still current. The bar
    // must read both when the layout changes, as it had no cause to follow them earlier.
    weekly->setCurrentPage(weekly->layoutPageCount() - 1);
    weekly->setScale(50);
    calendar->setCurrentLayout(weekly);
    EventLoopTurn::finish();
    EXPECT_EQ(bar.intervalPopUpButton()->calendarLayout(), weekly);
    EXPECT_EQ(pageShown(*window), weekly->nameOfInterval(weekly->layoutPageCount() - 1));
    EXPECT_EQ(bar.magnificationPopUpButton()->currentData().toDouble(), 50);
    EXPECT_TRUE(bar.previousIntervalButton()->isEnabled());
    EXPECT_FALSE(bar.nextIntervalButton()->isEnabled());

    // The zoom pop-up writes to the layout it shows, not the one it showed first.
    Q_EMIT bar.magnificationPopUpButton()->activated(bar.magnificationPopUpButton()->findData(200.0));
    EXPECT_EQ(weekly->scale(), 200);
    EXPECT_EQ(monthly->scale(), 150);

    // The monthly layout comes back with the page and zoom it had before, so neither the weekly
    // layout nor its zoom pop-up has written to it.
    calendar->setCurrentLayout(monthly);
    EventLoopTurn::finish();
    EXPECT_EQ(pageShown(*window), monthly->nameOfInterval(3));
    EXPECT_EQ(bar.magnificationPopUpButton()->currentData().toDouble(), 150);
}

TEST_F(DocumentWindowTest, CommandsAreEnabledAndNamedByTheDocumentsState)
{
    QPointer<CalendarWindow> monthly = openWindow(12);
    // Both windows cover the same twelve months and differ in the interval, so the difference in
    // the titles comes from the layout.
    QPointer<CalendarWindow> weekly = openWindow(12, 1);
    const CommandRouter &router = monthly->router();
    const CommandRouter &weeklyRouter = weekly->router();

    EXPECT_EQ(router.validate(QStringLiteral("nextLayoutInterval:")).title, QStringLiteral("Next Month"));
    EXPECT_EQ(weeklyRouter.validate(QStringLiteral("nextLayoutInterval:")).title, QStringLiteral("Next Week"));
    EXPECT_EQ(weeklyRouter.validate(QStringLiteral("previousLayoutInterval:")).title, QStringLiteral("Previous Week"));
    EXPECT_FALSE(router.validate(QStringLiteral("revertDocumentToSaved:")).enabled) << "never saved";
    EXPECT_FALSE(router.validate(QStringLiteral("undo:")).enabled);
    EXPECT_FALSE(router.validate(QStringLiteral("nextCalendarLayout:")).enabled) << "one layout";
    EXPECT_TRUE(weeklyRouter.validate(QStringLiteral("nextCalendarLayout:")).enabled);
    EXPECT_FALSE(router.validate(QStringLiteral("goToToday:")).enabled) << "today is not in 2008";

    // Opening on today's page is the document's setting, ticked in the menu
    // and saved with it.
    EXPECT_EQ(router.validate(QStringLiteral("setDocumentOpenBehavior:")).checked, false);
    ASSERT_TRUE(router.perform(QStringLiteral("setDocumentOpenBehavior:")));
    EXPECT_EQ(router.validate(QStringLiteral("setDocumentOpenBehavior:")).checked, true);
    EXPECT_TRUE(monthly->document().documentOpenCurrDateBehavior());
    EXPECT_TRUE(monthly->document().isDocumentEdited());
    // Performing the command a second time switches the setting off again.
    router.perform(QStringLiteral("setDocumentOpenBehavior:"));
    EXPECT_FALSE(monthly->document().documentOpenCurrDateBehavior());

    // Showing another layout hands its page set-up to the document, for the
    // layouts made after it.
    CalendarDocument &two = weekly->document();
    // A paper size the other layout does not have, so the document's print info shows which layout
    // handed over its own.
    const PrintInfo a3(QPageLayout(QPageSize(QPageSize::A3), QPageLayout::Landscape, QMarginsF()), QString(), 100);
    two.currentLayout()->setPrintInfo(a3);
    // The document takes the other layout's paper first; only on the way back does it take A3.
    // Setting the print info on the layout is not what the test relies on, but the change of
    // layout.
    ASSERT_TRUE(weeklyRouter.perform(QStringLiteral("previousCalendarLayout:")));
    EXPECT_NE(two.printInfo().paperSize(), a3.paperSize());
    ASSERT_TRUE(weeklyRouter.perform(QStringLiteral("nextCalendarLayout:")));
    EXPECT_EQ(two.printInfo().paperSize(), a3.paperSize());

    // Clears the change left by the open setting above, before the edit whose undo is looked at
    // next.
    monthly->document().changeCount().updateChangeCount(DocumentChangeCount::Change::Cleared);
    edit(monthly->document());
    const CommandState undo = router.validate(QStringLiteral("undo:"));
    EXPECT_TRUE(undo.enabled);
    // The title is "&Undo " and the step's name, where the ampersand marks the menu's shortcut
    // letter. The next check makes sure that a name really follows.
    EXPECT_TRUE(undo.title->startsWith(QStringLiteral("&Undo ")));
    EXPECT_GT(undo.title->size(), QStringLiteral("&Undo ").size()) << "the step's name";
    ASSERT_TRUE(router.perform(QStringLiteral("undo:")));
    EXPECT_EQ(monthly->document().calendar()->startDate(), CalendarDate(2008, 1, 1));
    EXPECT_TRUE(router.validate(QStringLiteral("redo:")).enabled);
}

TEST_F(DocumentWindowTest, TheCloseQuestionKeepsTheWindowAndItsEditsOnCancelAndLetsGoOnDontSave)
{
    QPointer<CalendarWindow> window = openWindow(12);
    // The window has to outlive the close that succeeds at the end, or isVisible() would be asked
    // of a deleted window.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    edit(window->document());
    ASSERT_TRUE(window->document().isDocumentEdited());

    // The answer waits in the prompter until close() asks its question.
    prompter.answerAlertWithButton(QStringLiteral("Cancel"));
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->document().isDocumentEdited());
    EXPECT_EQ(window->document().calendar()->startDate(), CalendarDate(2008, 2, 1));
    ASSERT_EQ(prompter.alerts().size(), 1u);
    EXPECT_EQ(prompter.alerts().back().window, window.data()) << "a sheet on its own window";
    EXPECT_NE(prompter.alerts().back().messageText.indexOf(QStringLiteral("Untitled")), -1);

    // Saving an untitled document asks for its name; cancelling that keeps it open too.
    prompter.answerAlertWithButton(QStringLiteral("Save"));
    // One close asks twice here, first the alert and then the panel for the name; nullopt is a
    // cancelled panel.
    prompter.answerSavePanel(std::nullopt);
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(host.saves, 0);

    prompter.answerAlertWithButton(QStringLiteral("Don't Save"));
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(window->isVisible());
    // No queued answer is left, so each question was really asked.
    EXPECT_EQ(prompter.unansweredCount(), 0);

    // An unedited document closes without a question.
    QPointer<CalendarWindow> unedited = openWindow(12);
    EXPECT_TRUE(unedited->close());
    // The three alerts are Cancel, Save and Don't Save. The save panel is not an alert, and
    // closing the unedited window adds none.
    EXPECT_EQ(prompter.alerts().size(), 3u);
}

TEST_F(DocumentWindowTest, ExportAsWritesTheCurrentPageInTheFormatItsNameAsksFor)
{
    QPointer<CalendarWindow> window = openWindow(12);
    CalendarLayout &layout = *window->document().currentLayout();
    layout.setWidth(612);
    layout.setHeight(792);
    EventLoopTurn::finish();
    // Setting the page's size edits the document, so the count is cleared for the check at the end
    // that exporting changes nothing.
    window->document().changeCount().updateChangeCount(DocumentChangeCount::Change::Cleared);
    const QTemporaryDir folder;
    UserSettings &settings = UserSettings::standard();
    const QString command = QStringLiteral("exportDocumentAs:");
    ASSERT_TRUE(window->router().validate(command).enabled);

    // A name's extension chooses the format and is remembered; a name
    // without one takes the format used last.
    struct Case
    {
        QString name;
        // 0 stands for TIFF and 1 for PDF. In the rows with an extension the last format is the
        // other one, so a right result can only come from the name.
        qint64 lastFormat;
        // The first bytes of the file, which tell the format whatever the name says: "%PDF" begins
        // a PDF and "II*" a little-endian TIFF.
        QByteArray magic;
        qint64 formatAfter;
    };
    const QList<Case> cases{
        {QStringLiteral("page.tif"), 1, QByteArrayLiteral("II*"), 0},
        {QStringLiteral("page.pdf"), 0, QByteArrayLiteral("%PDF"), 1},
        {QStringLiteral("picture.TIFF"), 1, QByteArrayLiteral("II*"), 0},
        {QStringLiteral("bare"), 1, QByteArrayLiteral("%PDF"), 1},
        {QStringLiteral("plain"), 0, QByteArrayLiteral("II*"), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        settings.setInteger(c.lastFormat, OVExportAsFormat);
        const QString path = folder.filePath(c.name);
        prompter.answerSavePanel(path);
        ASSERT_TRUE(window->router().perform(command));
        const FilePanelRequest &asked = prompter.savePanels().back();
        EXPECT_EQ(asked.window, window.data()) << "a sheet on its own window";
        // The panel gives a bare name the first allowed extension.
        EXPECT_EQ(asked.allowedFileTypes.constFirst(), c.lastFormat == 0 ? QStringLiteral("tif") : QStringLiteral("pdf"));
        // Opens exactly the path that was answered: "bare" and "plain" are written without an
        // extension being added.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.read(4).startsWith(c.magic));
        EXPECT_EQ(settings.integerForKey(OVExportAsFormat), c.formatAfter);
    }
    // The page of 612 x 792 points is 8.5 x 11 inches, which at 300 pixels to the inch makes 2550
    // x 3300.
    EXPECT_EQ(QImageReader(folder.filePath(QStringLiteral("page.tif"))).size(), QSize(2550, 3300));

    // Cancelled, nothing is written; a folder in the way is error 2, shown on the window.
    prompter.answerSavePanel(std::nullopt);
    window->router().perform(command);
    const QString inTheWay = folder.filePath(QStringLiteral("folder.tif"));
    // Makes folder.tif a folder with something in it, so a file cannot simply take its place.
    ASSERT_TRUE(QDir().mkpath(inTheWay + QStringLiteral("/inside")));
    prompter.answerSavePanel(inTheWay);
    prompter.answerAlert(AlertAnswer::First);
    window->router().perform(command);
    // The only alert is the one for the folder; the cancelled export before it raised none.
    ASSERT_EQ(prompter.alerts().size(), 1u);
    EXPECT_EQ(prompter.unansweredCount(), 0);
    EXPECT_TRUE(QFileInfo(inTheWay).isDir());
    EXPECT_FALSE(window->document().isDocumentEdited()) << "exporting is no change to the document";
}

// Run on a screen of two pixels a point by its own test entry.
TEST_F(DocumentWindowTest, HighDpiPicturesOfTheBarAndToolbarAreDrawnForTheScreen)
{
    // The checks below count pixels at two to the point, so on another screen the test is skipped,
    // not failed.
    if (qApp->devicePixelRatio() != 2)
        GTEST_SKIP() << "needs a screen of two pixels to the point";
    QPointer<CalendarWindow> window = openWindow(12);
    // On the second page the previous button is enabled; on the first it would be disabled and
    // might be drawn differently.
    window->document().currentLayout()->setCurrentPage(1);
    EventLoopTurn::finish();

    KWToolbarItem *colors = window->toolbar()->itemWithIdentifier(NSToolbarShowColorsItemIdentifier);
    ASSERT_NE(colors, nullptr);
    EXPECT_EQ(colors->icon().pixmap(QSize(32, 32), 2.0).size(), QSize(64, 64)) << "our own picture, at the screen's pixels";

    KWEndCapButton &previous = *window->bottomBar()->previousIntervalButton();
    EXPECT_EQ(previous.image().devicePixelRatio(), 2);
    EXPECT_EQ(previous.image().deviceIndependentSize(), QSizeF(12, 12));
    // The caps' top edge is a point of one grey: two rows of it, not one
    // row smeared over two.
    const QImage button = previous.grab().toImage();
    ASSERT_EQ(button.devicePixelRatio(), 2);
    const int middle = button.width() / 2;
    // The grabbed picture is measured in pixels, so the cap's 20 points are 40 rows, counted up
    // from the bottom. This row and the next make up the grey edge, and the one after must already
    // differ.
    const int edgeBottom = button.height() - 20 * 2;
    EXPECT_EQ(button.pixelColor(middle, edgeBottom), QColor(140, 140, 140));
    EXPECT_EQ(button.pixelColor(middle, edgeBottom + 1), QColor(140, 140, 140));
    EXPECT_NE(button.pixelColor(middle, edgeBottom + 2), QColor(140, 140, 140));
}

namespace {

// What a user at the window reaches: each pane's content fills its slot,
// the scroll range and the part in view cover the page exactly, End reaches
// its last points, and the event list lies inside the window.
void expectPageAndListInReach(CalendarWindow &window)
{
    OVScrollView &scroll = *window.scrollView();
    EXPECT_EQ(scroll.geometry(), scroll.parentWidget()->rect());
    const QSize page = scroll.calendarView().size();
    const QSize area = scroll.viewport()->size();
    const struct
    {
        const QScrollBar *bar;
        int page;
        int area;
    } axes[]{{scroll.horizontalScrollBar(), page.width(), area.width()},
             {scroll.verticalScrollBar(), page.height(), area.height()}};
    for (const auto &axis : axes) {
        SCOPED_TRACE(axis.bar->orientation());
        // A page of 1000 in an area of 700 scrolls by 300, and 300 + 700 is the page. A page of
        // 400 does not scroll, so the sum is the area, 0 + 700.
        EXPECT_EQ(axis.bar->maximum() + axis.bar->pageStep(), std::max(axis.page, axis.area));
        EXPECT_EQ(axis.bar->isVisible(), axis.page > axis.area) << "a scroll bar shows wherever the page goes on";
    }
    // End moves down to the bottom, and with Shift it moves to the right edge.
    QTest::keyClick(&scroll.calendarView(), Qt::Key_End);
    EXPECT_EQ(scroll.visibleViewRect().value.bottom(), page.height()) << "End reaches the page's last point";
    QTest::keyClick(&scroll.calendarView(), Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(scroll.visibleViewRect().value.right(), page.width());
    QTest::keyClick(&scroll.calendarView(), Qt::Key_Home);
    QTest::keyClick(&scroll.calendarView(), Qt::Key_PageDown);
    // One page down is the height of the area, unless the page ends sooner: with an area of 700, a
    // page of 2000 stands at 700, one of 1000 at 300 and one of 500 at 0.
    EXPECT_EQ(scroll.visibleViewRect().value.top(), std::min(area.height(), std::max(0, page.height() - area.height())));
    // Back to the top, so that below the visible part there is more page wherever the page is
    // taller than the area.
    QTest::keyClick(&scroll.calendarView(), Qt::Key_Home);
    // A move held just past the visible edge scrolls where the page goes on.
    const QRectF visible = scroll.calendarView().visibleRect();
    EXPECT_EQ(scroll.calendarView().autoscroll(QPointF(visible.center().x(), visible.bottom() + 2)),
              page.height() > area.height());

    const EventTableView *table = window.eventList().table();
    // A hidden list has no place to check, so the page's checks are all that apply.
    if (!window.eventList().split().isListShowing())
        return;
    EXPECT_EQ(table->geometry(), table->parentWidget()->rect());
    // The table's place is given relative to its parent, so it is mapped to the window before the
    // two are compared.
    const QRect tableInWindow(table->mapTo(&window, QPoint(0, 0)), table->size());
    EXPECT_TRUE(window.rect().contains(tableInWindow)) << "the list ends at the window's edge";
}

// Lets pending widget events such as resizes run first and then ends the turn, so that work they
// leave for its end is done as well.
void settle()
{
    QApplication::processEvents();
    EventLoopTurn::finish();
}

} // namespace

// Goes through two window sizes, three zooms and both states of the list, twelve combinations, and
// checks the same reach after each. A drag of the divider and a smaller window follow.
TEST_F(DocumentWindowTest, ThePageAndTheListFitTheirPlacesAtEverySizeZoomAndStateOfTheList)
{
    QPointer<CalendarWindow> window = openWindow(12);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    CalendarLayout *layout = window->document().currentLayout();
    EventListSplit &split = window->eventList().split();
    for (const QSize size : {QSize(900, 700), QSize(1400, 1100)}) {
        window->resize(size);
        for (const double zoom : {50.0, 100.0, 400.0}) {
            layout->setScale(zoom);
            for (const bool listShown : {true, false}) {
                SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height() << " at " << zoom << " %, list "
                                                << (listShown ? "shown" : "hidden"));
                if (listShown)
                    split.showEventsList();
                else
                    split.hideEventsList();
                // While the pane slides, its size lies between the two states, so the test waits
                // for both the state and the end of the animation.
                QTRY_VERIFY(split.isListShowing() == listShown && !YMSplitSubview::animating());
                settle();
                expectPageAndListInReach(*window);
            }
        }
    }

    // The divider dragged to the left, then the list hidden, the window made
    // smaller and the list shown again.
    split.showEventsList();
    QTRY_VERIFY(split.isListShowing() && !YMSplitSubview::animating());
    OVSplitView *view = split.view();
    // The press has to land on the divider itself, so the drag starts at the middle of its
    // rectangle.
    const QPoint grip = view->dividerRect(0).center();
    QTest::mousePress(view, Qt::LeftButton, {}, grip);
    QTest::mouseMove(view, grip - QPoint(150, 0));
    QTest::mouseRelease(view, Qt::LeftButton, {}, grip - QPoint(150, 0));
    settle();
    // Moving the divider 150 to the left widens the list, which stands to the right of it.
    EXPECT_GT(split.listPane()->dimension(), 400);
    expectPageAndListInReach(*window);
    split.hideEventsList();
    QTRY_VERIFY(!split.isListShowing() && !YMSplitSubview::animating());
    // The list was widened in a window 1400 wide and is hidden while that shrinks to 1000. When
    // shown again it has to fit the new width, not just take its old one.
    window->resize(1000, 750);
    settle();
    split.showEventsList();
    QTRY_VERIFY(split.isListShowing() && !YMSplitSubview::animating());
    settle();
    expectPageAndListInReach(*window);
}

TEST_F(DocumentWindowTest, UndoWaitsForTheMouseSoADragStaysOneStep)
{
    QPointer<CalendarWindow> window = openWindow(12);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    CalendarDocument &document = window->document();
    CalendarLayout *layout = document.currentLayout();
    auto *item = document.managedObjectContext()->insertNewObject<DisplayItem>(DisplayItemEntity);
    layout->addDisplayItemsObject(item, CalendarLayout::PageScope::CurrentPage);
    item->setupAfterInsert();
    item->setX(100);
    item->setY(100);
    item->setWidth(100);
    item->setHeight(60);
    settle();
    // Making and placing the element must leave no steps, so that the undo below can only mean the
    // drag.
    document.undoManager()->removeAllActions();

    CalendarView &view = window->scrollView()->calendarView();
    // Takes points of the page and turns them into the view's own, so the test's numbers hold
    // whatever the zoom or scroll position.
    const auto send = [&view](QEvent::Type type, const QPointF &pagePoint, Qt::MouseButtons buttons) {
        const QPointF at = view.viewPoint(PagePoint(pagePoint)).value;
        QMouseEvent event(type, at, view.mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(&view, &event);
    };
    // The element covers (100, 100) to (200, 160), so the press lands in its middle.
    send(QEvent::MouseButtonPress, QPointF(150, 130), Qt::LeftButton);
    send(QEvent::MouseMove, QPointF(160, 140), Qt::LeftButton);
    EXPECT_FALSE(window->router().validate(QStringLiteral("undo:")).enabled);
    // perform() has to refuse by itself, as a shortcut may arrive without the menu asking
    // validate() first.
    EXPECT_FALSE(window->router().perform(QStringLiteral("undo:"))) << "Ctrl+Z during the drag";
    send(QEvent::MouseMove, QPointF(170, 150), Qt::LeftButton);
    send(QEvent::MouseMove, QPointF(180, 160), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, QPointF(180, 160), Qt::NoButton);
    settle();
    // The pointer went from (150, 130) to (180, 160), 30 each way, and so the element goes from
    // 100 to 130.
    EXPECT_EQ(QPointF(item->x(), item->y()), QPointF(130, 130));
    ASSERT_TRUE(window->router().perform(QStringLiteral("undo:")));
    settle();
    EXPECT_EQ(QPointF(item->x(), item->y()), QPointF(100, 100)) << "one step takes the whole drag back";
    // Nothing remains after one undo: the moves before and after the refused command belong to the
    // same step.
    EXPECT_FALSE(document.undoManager()->canUndo());
}
