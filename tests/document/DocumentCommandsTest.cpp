/*
 * Runs the document's commands for arranging, making elements, turning pages, zooming and going to
 * a date, and reads the outcome from the model. The fixture puts a recording window in place of
 * the real one, while scripted prompters and panels answer what a user would be asked. A text
 * snapshot taken before a command is the measure for the undo checks and for commands that must
 * change nothing. Tests settle first where they go on to look at the undo history, so that making
 * the elements does not count as a step.
 */
#include "DocumentSnapshot.h"
#include "LayoutFixture.h"

#include "document/LayoutZoom.h"
#include "document/commands/DocumentWindowServices.h"
#include "document/commands/ElementArrangement.h"
#include "document/commands/ElementCreation.h"
#include "document/commands/PageNavigation.h"
#include "document/commands/QtGoToDatePanel.h"
#include "document/commands/ScriptedGoToDatePanel.h"
#include "grids/DayLayout.h"
#include "grids/MonthGrid.h"
#include "platform/prompt/ScopedPrompter.h"
#include "platform/prompt/ScriptedPrompter.h"
#include "support/OneUndoStep.h"
#include "support/RecordingPanelServices.h"
#include "support/ScopedUserSetting.h"
#include "elements/items/ElementTitle.h"
#include "elements/tokens/ScopedPanelServices.h"
#include "model/DisplayStyle.h"
#include "model/ModelConstants.h"
#include "platform/keyboard/KeyModifiers.h"
#include "platform/keyboard/ScopedKeyModifiers.h"
#include "platform/settings/UserSettings.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBuffer>
#include <QCalendarWidget>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Elements sit on half points.
constexpr double HalfPoint = 0.5;

// Stands for the document window: a chosen part of the page in view, the
// focus requests it got and a scripted go-to-date sheet.
class RecordingWindow : public DocumentWindowServices
{
public:
    QRectF visibleRect() const override { return inView; }
    void focusPageView() override { ++focusRequests; }
    bool isPageViewFocused() const override { return false; }
    GoToDatePanel &goToDatePanel() override { return sheet; }

    // Decides where an element lands when it is added without a point. The mini calendar test
    // narrows it to move that centre.
    QRectF inView{0, 0, 10000, 10000};
    int focusRequests = 0;
    ScriptedGoToDatePanel sheet;
};

class DocumentCommandsTest : public LayoutTest
{
protected:
    // The document belongs to the base fixture and outlives the window, which is a member here.
    // The destructor therefore takes the pointer back before the window is destroyed.
    DocumentCommandsTest() { document.setWindowServices(&window); }
    ~DocumentCommandsTest() override { document.setWindowServices(nullptr); }

    // The filter turns no object away, so a change to an object the test did not think of shows up
    // too. Only the objects' text is kept; the URIs they are listed under are left out.
    std::string snapshot()
    {
        std::string text;
        for (const auto &[uri, object] : documentSnapshot(
                 document, [](const ManagedObjectContext &, const EntityDescription &) { return true; }))
            text += object + "\n";
        return text;
    }

    DisplayItem *elementAt(QRectF rect, bool locked = false)
    {
        DisplayItem *item = newElement();
        item->setWidth(float(rect.width()));
        item->setHeight(float(rect.height()));
        item->setX(float(rect.x()));
        item->setY(float(rect.y()));
        // Set last, so that the frame does not depend on how a locked element takes a new size or
        // position.
        item->setLocked(locked);
        return item;
    }

    QList<DisplayItem *> currentPageElements() const { return layout->displayItemsOnPage(layout->currentPage()); }

    RecordingWindow window;
};

// A month grid on every page, settled.
MonthGrid *addMonthGrid(CalendarDocument &document)
{
    // A refused grid comes back as null, since the cast passes a null pointer on. The test of the
    // second month grid relies on that.
    return dynamic_cast<MonthGrid *>(
        document.elementCreation().addDisplayItemOfType(ElementType::MonthGrid, QPointF(300, 300)));
}

} // namespace

// Arranging ------------------------------------------------------------------------------

struct ArrangeCase
{
    ArrangeCommand command;
    // The name that the undo step is expected to carry; it also labels the case in a failure.
    const char *actionName;
    // What the command sets on the unlocked elements, and the value expected
    // on each of them.
    std::function<double(const DisplayItem &)> measure;
    // Worked out from the layout when the case runs, because the centring targets depend on its
    // size, paper and margins. The aligning cases ignore the layout and give a fixed number.
    std::function<double(const CalendarLayout &)> expected;
};

TEST_F(DocumentCommandsTest, EachArrangeCommandMovesTheUnlockedElementsAsOneStepAndLeavesTheLockedOne)
{
    // The locked one anchors what it holds the extreme of: the bottom edge.
    DisplayItem *locked = elementAt({10, 300, 100, 50}, true);
    // The left edges are 10, 200 and 50, the right ones 110, 240 and 70, the tops 300, 40 and 100,
    // the bottoms 350, 60 and 160. So the locked element sets the target for left and bottom, 10
    // and 350, and this one for right and top, 240 and 40.
    DisplayItem *wide = elementAt({200, 40, 40, 20});
    DisplayItem *tall = elementAt({50, 100, 20, 60});
    const auto centreX = [](const DisplayItem &item) { return double(item.centerX()); };
    const auto centreY = [](const DisplayItem &item) { return double(item.centerY()); };
    const auto fixed = [](double value) { return [value](const CalendarLayout &) { return value; }; };
    // The middle of the first sheet's printable height. It is the right target only while the
    // selection lies on that sheet; a later test covers the second one.
    const auto sheetMiddle = [](const CalendarLayout &l) {
        return (l.paperHeight() - l.topMargin() - l.bottomMargin()) * 0.5;
    };
    // Aligning centres "vertically" puts them on one vertical line, so it is x that is measured,
    // while centring vertically moves y. The mean counts the locked element as well: (60 + 220 +
    // 60) / 3 is about 113.3 for x, and (325 + 50 + 130) / 3 about 168.3 for y.
    const std::vector<ArrangeCase> cases{
        {ArrangeCommand::CenterVertOnLayout, "CenterVertOnLayoutActionName", centreY,
         [](const CalendarLayout &l) { return l.height() / 2; }},
        {ArrangeCommand::CenterHorizOnLayout, "CenterHorizOnLayoutActionName", centreX,
         [](const CalendarLayout &l) { return l.width() / 2; }},
        {ArrangeCommand::CenterVertOnPage, "CenterVertOnPageActionName", centreY, sheetMiddle},
        {ArrangeCommand::CenterHorizOnPage, "CenterHorizOnPageActionName", centreX,
         [](const CalendarLayout &l) { return (l.paperWidth() - l.leftMargin() - l.rightMargin()) * 0.5; }},
        {ArrangeCommand::AlignCentersVert, "AlignCentersVertActionName", centreX, fixed((60.0 + 220 + 60) / 3)},
        {ArrangeCommand::AlignCentersHoriz, "AlignCentersHorizActionName", centreY, fixed((325.0 + 50 + 130) / 3)},
        {ArrangeCommand::AlignLeftEdges, "AlignLeftEdgesActionName", [](const DisplayItem &i) { return i.x(); },
         fixed(10)},
        {ArrangeCommand::AlignRightEdges, "AlignRightEdgesActionName",
         [](const DisplayItem &i) { return i.x() + i.width(); }, fixed(240)},
        {ArrangeCommand::AlignTopEdges, "AlignTopEdgesActionName", [](const DisplayItem &i) { return i.y(); },
         fixed(40)},
        {ArrangeCommand::AlignBottomEdges, "AlignBottomEdgesActionName",
         [](const DisplayItem &i) { return i.y() + i.height(); }, fixed(350)},
    };
    document.setSelectedDisplayItems({locked, wide, tall});
    for (const ArrangeCase &c : cases) {
        SCOPED_TRACE(c.actionName);
        settle();
        const std::string before = snapshot();
        // Kept as plain numbers before the command, since the element itself would show only the
        // frame it has afterwards.
        const QRectF lockedFrame(locked->x(), locked->y(), locked->width(), locked->height());
        document.arrangeSelection(c.command);
        EXPECT_NEAR(c.measure(*wide), c.expected(*layout), HalfPoint);
        EXPECT_NEAR(c.measure(*tall), c.expected(*layout), HalfPoint);
        EXPECT_EQ(QRectF(locked->x(), locked->y(), locked->width(), locked->height()), lockedFrame);
        expectOneUndoStep(*undo(), [this] { return snapshot(); }, before, c.actionName);
        // Puts the frames back, because the fixed targets in the table hold only for the starting
        // positions.
        undo()->undo();
    }
}

TEST_F(DocumentCommandsTest, ArrangingNeedsEnoughUnlockedElements)
{
    DisplayItem *left = elementAt({10, 10, 20, 20}, true);
    DisplayItem *right = elementAt({50, 50, 20, 20}, true);
    settle();

    document.setSelectedDisplayItems({right});
    const std::string before = snapshot();
    document.arrangeSelection(ArrangeCommand::AlignLeftEdges);
    EXPECT_EQ(snapshot(), before) << "aligning one element";

    document.setSelectedDisplayItems({left, right});
    document.arrangeSelection(ArrangeCommand::AlignLeftEdges);
    document.arrangeSelection(ArrangeCommand::CenterHorizOnLayout);
    // Lets work put off to the end of the turn run first, so that a late change or a late undo
    // step would be caught by the two checks that follow.
    EventLoopTurn::finish();
    EXPECT_EQ(snapshot(), before) << "only locked elements";
    EXPECT_FALSE(undo()->canUndo());

    // Centring measures against the layout and not against other elements, so a single unlocked
    // element is enough for it.
    right->setLocked(false);
    document.setSelectedDisplayItems({right});
    document.arrangeSelection(ArrangeCommand::CenterHorizOnLayout);
    EXPECT_NEAR(right->centerX(), layout->width() / 2, HalfPoint) << "centring one element";
}

TEST_F(DocumentCommandsTest, CentringOnThePrintedPageTakesTheSheetTheSelectionLiesOn)
{
    const double sheet = layout->paperHeight() - layout->topMargin() - layout->bottomMargin();
    // Two full sheets, with the element 20 points down the second. The middle of that sheet is at
    // 1.5 sheets; a command that always took the first one would answer 0.5.
    layout->setHeight(2 * sheet);
    DisplayItem *item = elementAt({10, sheet + 20, 50, 50});
    document.setSelectedDisplayItems({item});
    document.arrangeSelection(ArrangeCommand::CenterVertOnPage);
    EXPECT_NEAR(item->centerY(), 1.5 * sheet, HalfPoint);

    // A page that ends part-way down its second sheet: the middle of what it covers there.
    layout->setHeight(1.2 * sheet);
    // The first command left the element centred at 1.5 sheets, below the page's new end. It goes
    // back into the strip the page still covers on its second sheet, from 1 to 1.2 sheets, whose
    // middle is 1.1.
    item->setY(float(1.05 * sheet));
    document.arrangeSelection(ArrangeCommand::CenterVertOnPage);
    EXPECT_NEAR(item->centerY(), 1.1 * sheet, HalfPoint);
    EXPECT_LT(item->centerY(), layout->height());
}

// Making elements ------------------------------------------------------------------------

TEST_F(DocumentCommandsTest, EachNewElementIsCentredWhereAskedOnItsPagesSelectedAndOneStep)
{
    struct Case
    {
        ElementType type;
        const char *actionName;
        QString entity;
        // Grids serve every page; notes and pictures only the one they were put on.
        bool everyPage;
    };
    const std::vector<Case> cases{
        {ElementType::MonthGrid, "CreateMonthGridCalendarElement", MonthGridEntity, true},
        {ElementType::WeekGrid, "CreateWeekGridCalendarElement", WeekGridEntity, true},
        {ElementType::DayGrid, "CreateDayGridCalendarElement", DayGridEntity, true},
        {ElementType::Note, "CreateNoteCalendarElement", NoteDisplayEntity, false},
        {ElementType::Picture, "CreatePictureCalendarElement", NoteDisplayEntity, false},
    };
    // Pages count from 0, so this makes sure there are pages on both sides of page 2. A note that
    // spread to its neighbours would then be noticed.
    ASSERT_GT(layout->layoutPageCount(), 3);
    layout->setCurrentPage(2);
    // A picture without asking for its file: an empty frame.
    const ScopedUserSetting keptAsking(OVPictureShowOpenPanel);
    // With the setting on, a picture would open a file panel, and this test has no scripted answer
    // for one.
    UserSettings::standard().setBool(false, OVPictureShowOpenPanel);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.actionName);
        settle();
        const std::string before = snapshot();
        DisplayItem *item = document.elementCreation().addDisplayItemOfType(c.type, QPointF(300, 250));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->entity()->name(), c.entity);
        EXPECT_NEAR(item->centerX(), 300, HalfPoint);
        EXPECT_NEAR(item->centerY(), 250, HalfPoint);
        EXPECT_EQ(document.selectedDisplayItems(), QList<DisplayItem *>{item});
        for (int page = 0; page < layout->layoutPageCount(); ++page)
            EXPECT_EQ(layout->displayItemsOnPage(page).contains(item), c.everyPage || page == 2) << page;
        expectOneUndoStep(*undo(), [this] { return snapshot(); }, before, c.actionName);
        // Takes the element away again, so that the next type starts from the same document and
        // the counts of undo steps stay separate.
        undo()->undo();
    }
    // One request for each element made, though each was undone. It is read before the extra
    // picture below, which the table does not count.
    EXPECT_EQ(window.focusRequests, int(cases.size()));
    const auto *picture = dynamic_cast<Note *>(
        document.elementCreation().addDisplayItemOfType(ElementType::Picture, QPointF(300, 250)));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->noteType(), Note::PictureNote);
    EXPECT_EQ(QSizeF(picture->width(), picture->height()), QSizeF(200, 200));
}

TEST_F(DocumentCommandsTest, MiniCalendarsComeAsTheMonthsAroundThePageSideBySideInView)
{
    // The centre of this rectangle is 100 + 400 / 2 = 300 across and 200 + 300 / 2 = 350 down. The
    // calendars are added without a point, so this is where the pair has to be centred.
    window.inView = QRectF(100, 200, 400, 300);
    const std::string before = snapshot();
    document.elementCreation().addDisplayItemOfType(ElementType::MiniCalendars);
    const QList<DisplayItem *> pair = document.selectedDisplayItems();
    ASSERT_EQ(pair.size(), 2);
    const auto *first = dynamic_cast<Grid *>(pair[0]);
    const auto *second = dynamic_cast<Grid *>(pair[1]);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->gridType(), Grid::MiniCalendarType);
    EXPECT_EQ(second->gridType(), Grid::MiniCalendarType);
    // Offsets in months from the page's own: the first calendar shows the month before it, the
    // second the month after.
    EXPECT_EQ(first->startOffset(), -1);
    EXPECT_EQ(second->startOffset(), 1);
    EXPECT_NEAR((first->centerX() + second->centerX()) / 2, 300, HalfPoint) << "the pair is centred in view";
    EXPECT_NEAR(first->centerY(), 350, HalfPoint);
    EXPECT_NEAR(first->x() + first->width() + 20, second->x(), HalfPoint) << "20 points apart";
    // Titles and their fills turned outwards; each keeps its outer edge.
    EXPECT_EQ(ElementTitle::alignment(*first), TextAlignment::Left);
    EXPECT_EQ(ElementTitle::alignment(*second), TextAlignment::Right);
    EXPECT_EQ(first->masterTitleDisplayStyle()->fillAngle(), 270);
    EXPECT_EQ(second->masterTitleDisplayStyle()->fillAngle(), 90);
    EXPECT_EQ(first->autoresizeFlags(), 4);
    EXPECT_EQ(second->autoresizeFlags(), 1);
    // Two elements were made, yet a single undo has to take both away.
    expectOneUndoStep(*undo(), [this] { return snapshot(); }, before, "CreateMiniCalendarsCalendarElement");
}

TEST_F(DocumentCommandsTest, ANewPictureShowsTheFileTheUserChoosesOrWaitsForItOnTheBackgroundTab)
{
    ScriptedPrompter prompter;
    const ScopedPrompter installed(prompter);
    RecordingPanelServices panels;
    const ScopedPanelServices panelsInstalled(panels);
    const ScopedUserSetting keptAsking(OVPictureShowOpenPanel);
    UserSettings::standard().setBool(true, OVPictureShowOpenPanel);
    QTemporaryDir folder;
    const QString sun = folder.filePath(QStringLiteral("Sun.png"));
    QImage yellow(120, 80, QImage::Format_ARGB32);
    yellow.fill(Qt::yellow);
    ASSERT_TRUE(yellow.save(sun));
    // Named like a picture but holding plain text, so only an attempt to read it can tell that it
    // is none.
    const QString notes = folder.filePath(QStringLiteral("Notes.png"));
    QFile text(notes);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("no picture here");
    text.close();
    // A photo whose header still tells its size, its pixels past a stray marker.
    const QString broken = folder.filePath(QStringLiteral("Broken.jpg"));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(yellow.save(&buffer, "JPEG"));
    // These two bytes open a JPEG's scan header. The first place they appear is enough, as the
    // picture is small and was just written by Qt.
    const qsizetype scan = jpeg.indexOf(QByteArray("\xff\xda", 2));
    ASSERT_GT(scan, 0);
    // The two bytes after the marker give the header's length, high byte first, and count
    // themselves. With the marker at 600 and a length of 12, the pixel data starts at 600 + 2 + 12
    // = 614, and the stray marker goes two bytes further in, at 616. The header stays whole.
    jpeg.insert(scan + 2 + ((uchar(jpeg.at(scan + 2)) << 8) | uchar(jpeg.at(scan + 3))) + 2,
                QByteArray("\xff\x02", 2));
    QFile brokenFile(broken);
    ASSERT_TRUE(brokenFile.open(QIODevice::WriteOnly));
    brokenFile.write(jpeg);
    brokenFile.close();
    const auto addPicture = [this] {
        return document.elementCreation().addDisplayItemOfType(ElementType::Picture, QPointF(300, 250));
    };
    settle();
    const std::string before = snapshot();

    // The answer is put in the script before the picture is added, because the panel is asked
    // during that call.
    prompter.answerOpenPanel(sun);
    DisplayItem *picture = addPicture();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(QSizeF(picture->width(), picture->height()), QSizeF(120, 80)) << "the chosen picture's size";
    EXPECT_NEAR(picture->centerX(), 300, HalfPoint);
    expectOneUndoStep(*undo(), [this] { return snapshot(); }, before, "CreatePictureCalendarElement");
    undo()->undo();
    // Starts again with an empty undo history, so that the canUndo check below speaks only for the
    // cancelled and the unreadable choices.
    settle();

    prompter.answerOpenPanel(std::nullopt);
    EXPECT_EQ(addPicture(), nullptr) << "cancelled";
    for (const QString &unreadable : {notes, broken}) {
        prompter.answerOpenPanel(unreadable);
        // A file that cannot be read raises an alert, which needs its own answer. Cancelling the
        // panel raises none, so two alerts are counted after the loop.
        prompter.answerAlert(AlertAnswer::First);
        EXPECT_EQ(addPicture(), nullptr) << "no picture read from " << qPrintable(unreadable);
        ASSERT_FALSE(prompter.alerts().empty());
        EXPECT_TRUE(prompter.alerts().back().messageText.contains(QFileInfo(unreadable).fileName()));
    }
    EXPECT_EQ(prompter.alerts().size(), 2U);
    EventLoopTurn::finish();
    EXPECT_EQ(snapshot(), before);
    EXPECT_FALSE(undo()->canUndo());
    // One for the picture that was read, one for the cancelled choice and one for each of the two
    // unreadable files.
    EXPECT_EQ(prompter.openPanels().size(), 4U);
    EXPECT_TRUE(panels.requests.empty());

    // Option alone held: an empty frame, unasked, the setting kept.
    {
        // Lasts only for this block, so the key no longer counts as held when the next picture is
        // added.
        const ScopedKeyModifiers option(OptionKeyModifier);
        DisplayItem *frame = addPicture();
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(QSizeF(frame->width(), frame->height()), QSizeF(200, 200));
    }
    EXPECT_TRUE(panels.requests.empty());
    // The setting off: an empty frame, whose picture the Background tab chooses.
    UserSettings::standard().setBool(false, OVPictureShowOpenPanel);
    ASSERT_NE(addPicture(), nullptr);
    // Still the four from before: neither the option key nor the setting turned off led to a file
    // panel.
    EXPECT_EQ(prompter.openPanels().size(), 4U);
    // A single request, from the frame made with the setting off. The one made with the option key
    // held had left the list empty.
    EXPECT_EQ(panels.requests,
              (std::vector<RecordingPanelServices::PaneRequest>{{ElementInspectorPane, 3, InspectorShow::Force}}));
}

TEST_F(DocumentCommandsTest, ASecondMonthGridIsOnlyAddedWhenTheUserInsists)
{
    MonthGrid *existing = addMonthGrid(document);
    ASSERT_NE(existing, nullptr);
    // Making the grid selects it. Clearing that first shows that the selection found after the
    // cancelled attempt was made by the question itself.
    document.setSelectedDisplayItems({});
    settle();
    ScriptedPrompter prompter;
    const ScopedPrompter installed(prompter);

    prompter.answerAlertWithButton(QStringLiteral("Cancel"));
    const std::string before = snapshot();
    EXPECT_EQ(addMonthGrid(document), nullptr);
    // The snapshot stays equal although the selection has changed, so it does not show the
    // selection, which is checked on its own.
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(document.selectedDisplayItems(), QList<DisplayItem *>{existing}) << "shown while asking, and kept";
    ASSERT_EQ(prompter.alerts().size(), 1U);
    EXPECT_EQ(prompter.alerts()[0].messageText,
              localizedString(QStringLiteral("MonthGridAlreadyExistsOnPageTitle"), OVStringsTable));

    prompter.answerAlertWithButton(QStringLiteral("OK"));
    MonthGrid *second = addMonthGrid(document);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, existing);

    // Notes, pictures and week grids never ask: the prompter has no more answers.
    EXPECT_NE(document.elementCreation().addDisplayItemOfType(ElementType::Note), nullptr);
    EXPECT_NE(document.elementCreation().addDisplayItemOfType(ElementType::Note), nullptr);
    EXPECT_NE(document.elementCreation().addDisplayItemOfType(ElementType::WeekGrid), nullptr);
    // The cancelled and the accepted month grid; the two notes and the week grid added nothing to
    // the count.
    EXPECT_EQ(prompter.alerts().size(), 2U);
    EXPECT_EQ(document.elementCreation().currentlyDisplayedElementsOfType(ElementType::MonthGrid)->size(), 2);
    // An empty optional is not a count of zero: a week grid was added just above. It marks a type
    // for which existing elements are not looked up.
    EXPECT_FALSE(document.elementCreation().currentlyDisplayedElementsOfType(ElementType::WeekGrid).has_value());
    // Null also answers a type for which no element is made, so callers cannot take null to mean
    // that the user refused.
    EXPECT_EQ(document.elementCreation().addDisplayItemOfType(ElementType::NewEvent), nullptr);
}

// Pages --------------------------------------------------------------------------------

TEST_F(DocumentCommandsTest, StepsThroughThePagesAndStopsAtTheEnds)
{
    PageNavigation pages = document.pageNavigation();
    layout->setCurrentPage(0);
    pages.previousLayoutInterval();
    EXPECT_EQ(layout->currentPage(), 0);
    pages.nextLayoutInterval();
    EXPECT_EQ(layout->currentPage(), 1);
    // A negative index must leave the page alone and not be taken as a page number.
    pages.changePageViaIntervalPopUp(-1);
    EXPECT_EQ(layout->currentPage(), 1) << "a command item of the pop-up";
    // Goes to the last page, one less than the count since pages start at 0, from where a further
    // step must not move.
    pages.changePageViaIntervalPopUp(layout->layoutPageCount() - 1);
    pages.nextLayoutInterval();
    EXPECT_EQ(layout->currentPage(), layout->layoutPageCount() - 1);
}

TEST_F(DocumentCommandsTest, TodaySelectsTheDayInTheGridThatShowsIt)
{
    MonthGrid *grid = addMonthGrid(document);
    DisplayItem *note = document.elementCreation().addDisplayItemOfType(ElementType::Note);
    // Selects something other than the grid, so that the grid found selected later can only be the
    // command's doing.
    document.setSelectedDisplayItems({note});
    layout->setCurrentPage(0);
    // Makes today 12 March 2008, in the middle of the afternoon. The page expected is the one
    // starting 1 March, and the selected day compares equal to a date without a time.
    const ScopedClock clock(CalendarDate(2008, 3, 12, 15, 30));
    document.pageNavigation().goToToday();
    EXPECT_EQ(layout->currentPageStartDate(), CalendarDate(2008, 3, 1));
    EXPECT_EQ(document.selectedDisplayItems(), QList<DisplayItem *>{grid});
    const QSet<DayLayout *> days = grid->selection().selectedDayLayouts();
    ASSERT_EQ(days.size(), 1);
    EXPECT_EQ((*days.cbegin())->date(), CalendarDate(2008, 3, 12));
}

TEST_F(DocumentCommandsTest, TheGoToDateSheetGoesToTheChosenDayAndCancelChangesNothing)
{
    DisplayItem *note = document.elementCreation().addDisplayItemOfType(ElementType::Note);
    settle();
    PageNavigation pages = document.pageNavigation();

    // The sheet takes its answer from here when it is run, so the answer is set before each call.
    window.sheet.answer(std::nullopt);
    pages.goToDate();
    EXPECT_EQ(layout->currentPage(), 0);
    EXPECT_EQ(document.selectedDisplayItems(), QList<DisplayItem *>{note});

    window.sheet.answer(CalendarDate(2008, 5, 20));
    pages.goToDate();
    EXPECT_EQ(layout->currentPageStartDate(), CalendarDate(2008, 5, 1)) << "no grid shows it: only the page";
    EXPECT_EQ(document.selectedDisplayItems(), QList<DisplayItem *>{note});

    MonthGrid *grid = addMonthGrid(document);
    // Cleared so that the check below shows the command selecting the grid, now that one is there
    // to show the day.
    document.setSelectedDisplayItems({});
    window.sheet.answer(CalendarDate(2008, 2, 29));
    pages.goToDate();
    EXPECT_EQ(layout->currentPageStartDate(), CalendarDate(2008, 2, 1));
    EXPECT_EQ(document.selectedDisplayItems(), QList<DisplayItem *>{grid});
    // Three runs, the cancelled one included, and each handed the sheet an empty date, meaning no
    // preset.
    EXPECT_EQ(window.sheet.presets(), std::vector<CalendarDate>(3, CalendarDate())) << "the picker as it was left";
}

TEST_F(DocumentCommandsTest, EarlierAndLaterDatesArePresetWithinTheCalendar)
{
    PageNavigation pages = document.pageNavigation();
    calendar->setEndDate(CalendarDate(2009, 12, 31));
    // Seen from November 2008, both presets end on the calendar's own limits, its start and the
    // new end in December 2009, and not beyond them.
    layout->goToPageForDate(CalendarDate(2008, 11, 1));
    EXPECT_EQ(pages.earlierDatePreset(), calendar->startDate()) << "10 months in: the calendar's start";
    EXPECT_EQ(pages.laterDatePreset(), calendar->endDate());

    layout->setLayoutInterval(CalendarLayout::Weekly);
    layout->goToPageForDate(CalendarDate(2008, 3, 2));
    // In a weekly layout the step is 24 weeks, which is 168 days. From 2 March 2008 that leads to
    // 17 August, well inside the calendar, so nothing is cut off.
    EXPECT_EQ(pages.laterDatePreset(), CalendarDate(2008, 3, 2).dateByAddingDays(168));
    window.sheet.answer(std::nullopt);
    pages.goToLaterDate();
    // The preset is recorded when the sheet opens, so a cancelled run is enough to see it.
    EXPECT_EQ(window.sheet.presets(), std::vector<CalendarDate>{CalendarDate(2008, 8, 17)});

    RecordingPanelServices inspectors;
    // The recorder is a local object, so the previous services are put back right after the one
    // call that needs it; otherwise the current services would point at a destroyed object.
    PanelServices *previous = PanelServices::setCurrent(&inspectors);
    pages.setCalendarDuration();
    PanelServices::setCurrent(previous);
    const RecordingPanelServices::PaneRequest calendarPane{CalendarInspectorPane, 0, InspectorShow::Force};
    EXPECT_EQ(inspectors.requests, std::vector<RecordingPanelServices::PaneRequest>{calendarPane});
}

TEST_F(DocumentCommandsTest, ZoomStopsAtItsSmallestAndLargestSteps)
{
    PageNavigation zoom = document.pageNavigation();
    // Relies on canZoomIn turning false at the last step, which is what ends the loop. The extra
    // zoomIn after it checks that the command itself stops there too, even when called without
    // asking.
    while (zoom.canZoomIn())
        zoom.zoomIn();
    EXPECT_DOUBLE_EQ(layout->scale(), LayoutZoomSteps.back());
    zoom.zoomIn();
    EXPECT_DOUBLE_EQ(layout->scale(), LayoutZoomSteps.back());
    while (zoom.canZoomOut())
        zoom.zoomOut();
    EXPECT_DOUBLE_EQ(layout->scale(), LayoutZoomSteps.front());
}

TEST(QtGoToDatePanelTest, AnswersThePickedDayOnOkAndNothingOnCancel)
{
    QtGoToDatePanel panel(nullptr);
    // runGoToDate does not return until its sheet is closed, so the closing has to be queued
    // before the call. The zero timer fires once the sheet's own event loop is running and finds
    // it as the active modal widget.
    const auto endSheet = [](QDialog::DialogCode code) {
        QTimer::singleShot(0, [code] {
            if (auto *sheet = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                sheet->done(code);
        });
    };
    endSheet(QDialog::Accepted);
    EXPECT_EQ(panel.runGoToDate(CalendarDate(2009, 7, 14)), CalendarDate(2009, 7, 14));
    endSheet(QDialog::Rejected);
    EXPECT_EQ(panel.runGoToDate(CalendarDate()), std::nullopt);

    // Return on a day, and a double-click on one, take it.
    const auto inPicker = [](const std::function<void(QWidget &days)> &gesture) {
        QTimer::singleShot(0, [gesture] {
            QWidget *sheet = QApplication::activeModalWidget();
            auto *picker = sheet ? sheet->findChild<QCalendarWidget *>() : nullptr;
            auto *days = picker ? picker->findChild<QAbstractItemView *>() : nullptr;
            // Without a day view there is nothing to act on. The sheet is closed so that
            // runGoToDate returns and the test fails on its answer instead of waiting.
            if (!days) {
                if (sheet)
                    sheet->close();
                return;
            }
            // The timer set after this has the sheet as its context object, so Qt drops it if the
            // gesture closed the sheet and it was destroyed before the 500 milliseconds are over.
            gesture(*days);
            // Left open, the sheet answers nothing rather than holding the test.
            QTimer::singleShot(500, sheet, &QWidget::close);
        });
    };
    // The Right key moves from the 14th to the 15th first, so the answer shows that Return takes
    // the day picked and not the preset.
    inPicker([](QWidget &days) {
        days.setFocus();
        QTest::keyClick(&days, Qt::Key_Right);
        QTest::keyClick(&days, Qt::Key_Return);
    });
    EXPECT_EQ(panel.runGoToDate(CalendarDate(2009, 7, 14)), CalendarDate(2009, 7, 15));
    inPicker([](QWidget &days) {
        // The cast holds because inPicker looked this widget up as a QAbstractItemView.
        auto &view = static_cast<QAbstractItemView &>(days);
        const QModelIndex selected = view.currentIndex();
        const QPoint at = view.visualRect(selected).center();
        // Sent to the viewport and not to the view, since visualRect gives its position in the
        // viewport's coordinates.
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, at);
    });
    EXPECT_EQ(panel.runGoToDate(CalendarDate(2009, 7, 20)), CalendarDate(2009, 7, 20));
}
