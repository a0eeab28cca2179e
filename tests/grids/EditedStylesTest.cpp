/*
 * Checks how an edit made to one temporary style spreads to the page's or the selected days, and
 * how looks move between those days and the calendar's masters. Days without a style share a
 * temporary one for their kind, kept in the scratch context; changing it gives those days styles
 * of their own. A typical test gives some days their own looks, settles so that this setup is out
 * of the undo history, takes a text snapshot of the looks, makes one change, then checks which
 * styles it reached and that it is a single undo step.
 */
#include "GridFixture.h"

#include "grids/EditedGridPart.h"
#include "grids/mouse/GridDragTargets.h"
#include "model/CalendarImage.h"
#include "model/ModelConstants.h"
#include "platform/text/TextConstants.h"
#include "support/LogCapture.h"
#include "support/TestDates.h"

#include <QCoreApplication>

// January's month grid in a document with a scratch context, as the
// inspector finds it.
class EditedStylesTest : public GridTest
{
protected:
    // The temporary styles live in this scratch context. Once it is destroyed, asking for the
    // page's styles answers nothing, which a test further down relies on.
    EditedStylesTest() { document.context.setUpTempItemContext(); }

    // Asking for a layout may create it but leaves it without a style, so the tests can look a day
    // up and still find it style-less.
    DayLayout *layout(GridCellKind kind, const CalendarDate &date)
    {
        return grid->dayLayouts().layoutForDate(kind, date, WhenMissing::Create, WhenStyleless::LeaveStyleless);
    }
    DayLayout *day(int date) { return layout(GridCellKind::InInterval, jan(date)); }

    // An own look of the master's, filled with `fill` and framed 3 points.
    DisplayStyle *ownLook(DayLayout *of, const QColor &fill, bool locked = false)
    {
        // The dictionary gives a style-less layout its style, so it has to come before
        // displayStyle() is read. The values come from the in-interval master even for a layout of
        // another kind, and a picture set on that master comes along as a picture of the layout's
        // own.
        of->setDisplayStyleFromDictionary(grid->masterStyles().master(GridCellKind::InInterval)->dictionaryRepresentation());
        DisplayStyle *style = of->displayStyle();
        style->setFillColor(fill);
        style->setFrameThickness(3);
        style->setLocked(locked);
        return style;
    }

    // The style standing for the style-less cells of a kind, or null when none does. Both the
    // selected days and the page's day names are found here.
    GridTemporaryStyles &temporaries() { return grid->inspectionStyles().temporaryStyles(); }

    // Every stored value of the masters, the grid's title and every day
    // layout's look with its picture.
    std::string looks() const
    {
        // Only the characters of the title are recorded. A colour set on the title text does not
        // show in the snapshot and has to be checked by itself.
        QStringList lines{grid->titleAttributedString().string()};
        for (GridCellKind kind : AllGridCellKinds) {
            lines << storedValueLines(*grid->masterStyles().master(kind), DisplayStyle::keys());
            QList<DayLayout *> layouts = grid->dayLayouts().layouts(kind);
            // Sorted by date, so that two snapshots compare equal whatever order the layouts are
            // handed out in.
            std::sort(layouts.begin(), layouts.end(),
                      [](const DayLayout *a, const DayLayout *b) { return a->dateString() < b->dateString(); });
            for (const DayLayout *each : layouts) {
                // Written for a style-less layout too, so a layout that an undo leaves behind
                // would make the snapshots differ.
                lines << QStringLiteral("%1 %2:").arg(int(kind)).arg(each->dateString());
                if (const DisplayStyle *style = each->displayStyle())
                    lines << storedValueLines(*style, DisplayStyle::keys());
                // Null when the style is missing as well as when the style has no picture; either
                // way no picture lines are added.
                if (const CalendarImage *picture = each->displayStyle() ? each->displayStyle()->calendarImage() : nullptr)
                    lines << storedValueLines(*picture, CalendarImage::keys());
            }
        }
        return lines.join(QLatin1Char('\n')).toStdString();
    }
};

// Follows one edit of the page through its whole life: the styles are built, the temporary one is
// changed and turns into copies, and an undo brings it back into use. January has 31 days and one
// is locked, so 30 dates are mapped, to just two styles: the own one of the 8th and the temporary
// one for the other 29.
TEST_F(EditedStylesTest, AChangeForThePagesDaysGoesIntoTheirUnlockedStylesAndCopiesForTheRest)
{
    DisplayStyle *own = ownLook(day(8), Qt::red);
    DisplayStyle *locked = ownLook(day(9), Qt::blue, true);
    ownLook(layout(GridCellKind::OutOfInterval, CalendarDate(2007, 12, 31)), Qt::blue, true);
    settle();

    LogCapture log;
    std::optional<GridEditedStyles::StylesByDate> styles =
        grid->inspectionStyles().stylesByDate(GridCellKind::InInterval, WhenMissing::Create);
    ASSERT_TRUE(styles);
    EXPECT_EQ(styles->size(), 30) << "every day of January but the locked one";
    EXPECT_FALSE(styles->contains(jan(9)));
    EXPECT_EQ(styles->value(jan(8)), own);
    DisplayStyle *temporary = styles->value(jan(1));
    ASSERT_NE(temporary, nullptr);
    EXPECT_TRUE(temporary->isTemporaryStyle());
    EXPECT_EQ(temporary->tempInspectionType(), 1);
    EXPECT_EQ(temporary->managedObjectContext(), document.context.tempItemContext());
    EXPECT_EQ(styles->value(jan(31)), temporary) << "one style stands for every style-less day";
    // The outer days drawn are 30 and 31 December and 1 and 2 February. Four less the locked one
    // makes 3.
    const auto outside = grid->inspectionStyles().stylesByDate(GridCellKind::OutOfInterval, WhenMissing::Create);
    ASSERT_TRUE(outside);
    EXPECT_EQ(outside->size(), 3) << "30 December to 2 February but the locked 31 December";
    // The whole list is compared after both kinds were asked for, so the locked 31 December has to
    // be passed over without a line of this wording.
    EXPECT_EQ(log.linesContaining(QStringLiteral("not handling the locked style")),
              QStringList{QStringLiteral("Grid::currentIntervalInspection_inIntervalDisplayStylesByDate: not handling "
                                         "the locked style for date=20080109")});

    // Taken after the styles were built and before the edit, so building them is not counted as
    // part of the change.
    const std::string before = looks();
    // This one setter call is the whole edit. The checks below depend on the change being passed
    // on at once, with no turn of the event loop in between.
    temporary->setFillColor(Qt::green);
    EXPECT_EQ(own->fillColor(), QColor(Qt::green));
    EXPECT_EQ(own->frameThickness(), 3) << "only the changed value";
    EXPECT_EQ(locked->fillColor(), QColor(Qt::blue));
    EXPECT_EQ(day(1)->displayStyle()->fillColor(), QColor(Qt::green)) << "a copy of the whole temporary style";
    // Each day gets a copy to itself; with a shared one, a later edit of the 1st would also alter
    // the 2nd.
    EXPECT_NE(day(1)->displayStyle(), day(2)->displayStyle());
    EXPECT_FALSE(temporary->isTemporaryStyle()) << "it stands for nothing now";
    // AnswerNothing keeps this call from building the styles anew, so the answer shows that the
    // existing entries were switched from the temporary style to the days' copies.
    styles = grid->inspectionStyles().stylesByDate(GridCellKind::InInterval, WhenMissing::AnswerNothing);
    EXPECT_EQ(styles->value(jan(1)), day(1)->displayStyle()) << "further edits reach the days directly";
    EXPECT_EQ(grid->masterInIntervalDisplayStyle()->fillColor(), QColor(Qt::white));
    // The change has to be in place again when this helper returns, because the undo below takes
    // it back once more.
    expectOneUndoStep(document.undoManager, [this] { return looks(); }, before, "ChangeColorActionName");

    // Undone, the days are style-less again: the styles are built anew, and
    // the temporary style stands for them once more.
    document.undoManager.undo();
    EventLoopTurn::finish();
    // The undo has to discard the built styles: their entries name the copies, which the days no
    // longer have.
    EXPECT_FALSE(grid->inspectionStyles().stylesByDate(GridCellKind::InInterval, WhenMissing::AnswerNothing));
    styles = grid->inspectionStyles().stylesByDate(GridCellKind::InInterval, WhenMissing::Create);
    ASSERT_TRUE(styles);
    // The same object as before, so a pointer to the temporary style stays usable while it stands
    // for nothing.
    EXPECT_EQ(styles->value(jan(1)), temporary);
    EXPECT_EQ(temporary->tempInspectionType(), 1);
}

// The first request finds the 5th style-less and lets the temporary style stand for it. If the
// second one repeated that entry, an edit would miss the style the day has been given since.
TEST_F(EditedStylesTest, ADayGivenItsOwnStyleAfterTheStylesWereBuiltIsEditedThere)
{
    ASSERT_TRUE(grid->inspectionStyles().stylesByDate(GridCellKind::InInterval, WhenMissing::Create));
    DisplayStyle *own = ownLook(day(5), Qt::red);
    const std::optional<GridEditedStyles::StylesByDate> styles =
        grid->inspectionStyles().stylesByDate(GridCellKind::InInterval, WhenMissing::Create);
    ASSERT_TRUE(styles);
    EXPECT_EQ(styles->value(jan(5)), own);
    EXPECT_TRUE(styles->value(jan(6))->isTemporaryStyle());
}

// Uses the application's own event processing where the other tests finish a turn by hand. The 8th
// is written directly and the 20th gets a copy, so both ways of spreading have to end up in the
// same step.
TEST_F(EditedStylesTest, TheRealEventLoopClosesTheChangeAndItsCopiesAsOneStep)
{
    ownLook(day(8), Qt::red);
    settle();
    DisplayStyle *temporary =
        grid->inspectionStyles().stylesByDate(GridCellKind::InInterval, WhenMissing::Create)->value(jan(1));
    const std::string before = looks();
    temporary->setFrameThickness(5);
    QCoreApplication::processEvents();
    EXPECT_EQ(day(8)->displayStyle()->frameThickness(), 5);
    EXPECT_EQ(day(20)->displayStyle()->frameThickness(), 5);
    EXPECT_EQ(document.undoManager.undoActionName(), localizedUndoActionName("ChangeFrameThicknessActionName"));
    document.undoManager.undo();
    QCoreApplication::processEvents();
    EXPECT_EQ(looks(), before);
    // Settling left nothing to undo, so this shows that one undo was enough. Had the copies formed
    // a step of their own, a second would remain here.
    EXPECT_FALSE(document.undoManager.canUndo());
}

TEST_F(EditedStylesTest, ANewShapeReachesTheDaysWithTheParametersItReads)
{
    DisplayStyle *own = ownLook(day(8), Qt::red);
    // A value other than the 0.5 expected later. If only the shape were passed on, the day's own
    // style would keep 0.9 and the check would fail.
    own->setShapeParam1(0.9f);
    settle();
    DisplayStyle *temporary =
        grid->inspectionStyles().stylesByDate(GridCellKind::InInterval, WhenMissing::Create)->value(jan(1));
    const std::string before = looks();
    temporary->setShape(DisplayStyle::StarShape);
    // The own style is written in place and the 1st gets a copy, so the loop covers both ways a
    // shape travels.
    for (const DisplayStyle *style : {own, day(1)->displayStyle()}) {
        EXPECT_EQ(style->shape(), DisplayStyle::StarShape);
        EXPECT_EQ(style->shapeParam1(), 0.5f);
        EXPECT_EQ(style->shapeParam2(), 0.5f);
    }
    expectOneUndoStep(document.undoManager, [this] { return looks(); }, before, "ChangeFrameShapeActionName");
}

TEST_F(EditedStylesTest, ANewPictureReachesOnlyThePicturesOfUnlockedStylesThatHaveOne)
{
    DisplayStyle *master = grid->masterInIntervalDisplayStyle();
    auto *picture = document.context.insertNewObject<CalendarImage>(CalendarImageEntity);
    picture->setName(QStringLiteral("sea.png"));
    // The master needs its picture before the looks are made, since both own looks and the
    // temporary style get theirs from it.
    master->setCalendarImage(picture);
    DisplayStyle *withPicture = ownLook(day(8), Qt::red);
    DisplayStyle *withoutPicture = ownLook(day(10), Qt::red);
    // Remembered before the style lets go of it, as the picture can't be reached through the style
    // afterwards and still has to be deleted from the context.
    CalendarImage *dropped = withoutPicture->calendarImage();
    withoutPicture->setCalendarImage(nullptr);
    document.context.deleteObject(dropped);
    settle();

    DisplayStyle *temporary =
        grid->inspectionStyles().stylesByDate(GridCellKind::InInterval, WhenMissing::Create)->value(jan(1));
    ASSERT_NE(temporary->calendarImage(), nullptr);
    const std::string before = looks();
    // The edit is made on the temporary style's picture, not on the style, and has to find its way
    // to the days all the same.
    temporary->calendarImage()->setName(QStringLiteral("hill.png"));

    EXPECT_EQ(withPicture->calendarImage()->name(), QStringLiteral("hill.png"));
    EXPECT_EQ(withPicture->fillColor(), QColor(Qt::red)) << "the picture alone";
    EXPECT_EQ(withoutPicture->calendarImage(), nullptr);
    ASSERT_NE(day(1)->displayStyle(), nullptr);
    EXPECT_EQ(day(1)->displayStyle()->calendarImage()->name(), QStringLiteral("hill.png"));
    // The temporary style belongs to the scratch context, but the copy a day keeps has to belong
    // to the document's.
    EXPECT_EQ(day(1)->displayStyle()->managedObjectContext(), &document.context);
    EXPECT_EQ(picture->name(), QStringLiteral("sea.png")) << "the master keeps its own";
    expectOneUndoStep(document.undoManager, [this] { return looks(); }, before, "ChangePictureActionName");
}

// Differs from an edit of the page: selected days with an own style are left alone, locked or not,
// and only the style-less day of the edited kind gets a copy.
TEST_F(EditedStylesTest, AChangeForTheSelectedDaysCopiesItIntoTheStyleLessOnesOnly)
{
    DayLayout *plain = day(3);
    DisplayStyle *own = ownLook(day(4), Qt::red);
    DisplayStyle *locked = ownLook(day(5), Qt::blue, true);
    DayLayout *title = layout(GridCellKind::Title, grid->gridDrawingStartDate());
    // Gives the title a first character, whose colour attribute is read at the end of the test.
    grid->setTitleAttributedString(AttributedString(QStringLiteral("January")));
    settle();

    grid->setSelectedDayLayouts({plain, day(4), day(5), title});
    DisplayStyle *inInterval = temporaries().style(GridCellKind::InInterval);
    DisplayStyle *titles = temporaries().style(GridCellKind::Title);
    ASSERT_TRUE(inInterval && titles);
    EXPECT_EQ(inInterval->tempInspectionType(), 5);
    EXPECT_EQ(titles->tempInspectionType(), 7);
    EXPECT_EQ(temporaries().style(GridCellKind::DayName), nullptr);
    // Four cells give four styles: the 4th and 5th bring their own, even the locked one, while the
    // 3rd and the title are style-less and are stood for by the temporary style of their kind.
    EXPECT_EQ(grid->selection().selectedDisplayStyles(), (QSet<DisplayStyle *>{own, locked, inInterval, titles}));
    EXPECT_EQ(grid->inspectorTargetedMasterDisplayStyles().size(), 1) << "the in-interval master by default";

    std::string before = looks();
    inInterval->setFrameThickness(4);
    ASSERT_NE(plain->displayStyle(), nullptr);
    EXPECT_EQ(plain->displayStyle()->frameThickness(), 4);
    EXPECT_EQ(own->frameThickness(), 3) << "the inspector writes the selected own styles itself";
    EXPECT_EQ(locked->frameThickness(), 3);
    EXPECT_EQ(title->displayStyle(), nullptr) << "another kind";
    // The copy takes the place of the temporary in-interval style in the selection. The title's
    // temporary style stays, as its kind was not edited.
    EXPECT_EQ(grid->selection().selectedDisplayStyles(),
              (QSet<DisplayStyle *>{own, locked, plain->displayStyle(), titles}));
    expectOneUndoStep(document.undoManager, [this] { return looks(); }, before, "ChangeFrameThicknessActionName");

    // Closes the first change, so that the title's colour is measured as an undo step of its own
    // against a fresh snapshot.
    settle();
    before = looks();
    titles->setTextColor(Qt::red);
    ASSERT_NE(title->displayStyle(), nullptr);
    EXPECT_EQ(title->displayStyle()->decodedValue(DisplayStyle::keys().textColor), QColor(Qt::red));
    EXPECT_EQ(grid->titleAttributedString().attributeAt(ForegroundColorAttributeName, 0).value<QColor>(),
              QColor(Qt::red))
        << "the title's colour is the title text's";
    expectOneUndoStep(document.undoManager, [this] { return looks(); }, before, "ChangeColorActionName");
}

// Sends the look of the 1st to the master and then, after an undo, the master's look to the page.
// The first direction clears the own styles of that kind in every month, locked ones aside; the
// second rewrites only unlocked own styles on the shown page.
TEST_F(EditedStylesTest, TheCurrentPagesLookGoesToTheWholeCalendarAndComesBack)
{
    DisplayStyle *first = ownLook(day(1), Qt::red);
    first->setShape(DisplayStyle::CircleShape);
    ownLook(day(10), Qt::green);
    DisplayStyle *locked = ownLook(day(11), Qt::blue, true);
    DayLayout *september = layout(GridCellKind::InInterval, CalendarDate(2008, 9, 15));
    ownLook(september, Qt::yellow);
    DisplayStyle *outside = ownLook(layout(GridCellKind::OutOfInterval, CalendarDate(2008, 2, 1)), Qt::green);
    settle();
    // The page's styles have to be set up first; without them applying a page part does nothing.
    grid->inspectionStyles().setUp(EditedGridPart::PageInIntervalDays);

    std::string before = looks();
    grid->applyGridElementStyleToEntireCalendar(EditedGridPart::PageInIntervalDays);
    const DisplayStyle *master = grid->masterInIntervalDisplayStyle();
    EXPECT_EQ(master->fillColor(), QColor(Qt::red)) << "the page's first day's look";
    EXPECT_EQ(master->shape(), DisplayStyle::CircleShape);
    EXPECT_FALSE(master->locked());
    EXPECT_EQ(day(1)->displayStyle(), nullptr);
    EXPECT_EQ(day(10)->displayStyle(), nullptr);
    EXPECT_EQ(september->displayStyle(), nullptr) << "every month";
    EXPECT_EQ(day(11)->displayStyle(), locked);
    EXPECT_EQ(outside->fillColor(), QColor(Qt::green)) << "another kind";
    expectOneUndoStep(document.undoManager, [this] { return looks(); }, before, nullptr);

    // Back: the page's days (the locked one aside) take the master's look.
    document.undoManager.undo();
    settle();
    // Drops the styles built for the in-interval days alone before setting up those of both kinds
    // of day.
    grid->inspectionStyles().clear();
    grid->inspectionStyles().setUp(EditedGridPart::PageAllDays);
    before = looks();
    grid->applyGridElementStyleFromCalendar(EditedGridPart::PageAllDays);
    // Looked up again through the day, because applying the look to the calendar had taken its
    // style away and the undo gave it back.
    EXPECT_EQ(day(1)->displayStyle()->fillColor(), QColor(Qt::white));
    EXPECT_EQ(day(1)->displayStyle()->shape(), DisplayStyle::RectangleShape);
    EXPECT_EQ(day(10)->displayStyle()->fillColor(), QColor(Qt::white));
    EXPECT_EQ(locked->fillColor(), QColor(Qt::blue));
    EXPECT_EQ(outside->fillColor(), QColor(Qt::white)) << "out-of-interval days from their own master";
    EXPECT_EQ(september->displayStyle()->fillColor(), QColor(Qt::yellow)) << "not on the page";
    EXPECT_EQ(day(2)->displayStyle(), nullptr) << "style-less days follow the master anyway";
    expectOneUndoStep(document.undoManager, [this] { return looks(); }, before, nullptr);
}

TEST_F(EditedStylesTest, TheSelectedDaysLookGoesToTheWholeCalendarAndComesBack)
{
    ownLook(day(20), Qt::green);
    ownLook(day(12), Qt::red);
    DayLayout *title = layout(GridCellKind::Title, grid->gridDrawingStartDate());
    settle();
    // The later day comes first here and was also styled first, so picking the 12th shows that the
    // date decides and not the order.
    grid->setSelectedDayLayouts({day(20), day(12), title});

    std::string before = looks();
    grid->applyGridElementStyleToEntireCalendar(EditedGridPart::SelectedDays);
    EXPECT_EQ(grid->masterInIntervalDisplayStyle()->fillColor(), QColor(Qt::red)) << "the earliest selected day's";
    EXPECT_EQ(grid->masterTitleDisplayStyle()->fillColor(), QColor(Qt::white)) << "a style-less title has no look";
    EXPECT_EQ(day(12)->displayStyle(), nullptr);
    expectOneUndoStep(document.undoManager, [this] { return looks(); }, before, nullptr);

    document.undoManager.undo();
    settle();
    // The style-less 3rd joins the selection, so applying the master's look has to cope with a
    // selected day that has no style to rewrite.
    grid->setSelectedDayLayouts({day(20), day(12), day(3), title});
    before = looks();
    grid->applyGridElementStyleFromCalendar(EditedGridPart::SelectedDays);
    EXPECT_EQ(day(20)->displayStyle()->fillColor(), QColor(Qt::white));
    EXPECT_EQ(day(12)->displayStyle()->fillColor(), QColor(Qt::white));
    expectOneUndoStep(document.undoManager, [this] { return looks(); }, before, nullptr);
}

// Covers page parts with no styles built, a part that means the masters themselves, a bare number,
// and selected days with nothing selected. None may alter a look or leave an undo step.
TEST_F(EditedStylesTest, NothingToApplyChangesNothing)
{
    ownLook(day(1), Qt::red);
    settle();
    const std::string before = looks();
    // No page styles were asked for, so none are built.
    for (int part : {int(EditedGridPart::PageTitle), int(EditedGridPart::PageAllCells),
                     int(EditedGridPart::InIntervalDays), 7})
        grid->applyGridElementStyleToEntireCalendar(part);
    grid->applyGridElementStyleFromCalendar(EditedGridPart::SelectedDays);
    // The turn is finished before looking, so that a step still open would be closed and show up
    // in canUndo().
    EventLoopTurn::finish();
    EXPECT_EQ(looks(), before);
    EXPECT_FALSE(document.undoManager.canUndo());
}

TEST_F(EditedStylesTest, TheFontAndColourCommandsReachTheMastersOfTheInspectedPart)
{
    const DisplayStyle *in = grid->masterInIntervalDisplayStyle();
    const DisplayStyle *out = grid->masterOutOfIntervalDisplayStyle();
    const DisplayStyle *title = grid->masterTitleDisplayStyle();
    const DisplayStyle *names = grid->masterDayNameDisplayStyle();
    // The 3rd has no style of its own, so the first case can expect the temporary style for the
    // selection.
    grid->setSelectedDayLayouts({day(3)});
    const struct
    {
        int part;
        QList<const DisplayStyle *> styles;
    } cases[] = {
        {EditedGridPart::SelectedDays, {temporaries().style(GridCellKind::InInterval)}},
        {EditedGridPart::AllCells, {in, out, title, names}},
        {EditedGridPart::AllDays, {in, out}},
        {EditedGridPart::InIntervalDays, {in}},
        {EditedGridPart::OutOfIntervalDays, {out}},
        {EditedGridPart::Title, {title}},
        {EditedGridPart::DayNames, {names}},
        {EditedGridPart::PageAllCells, {}},
        {EditedGridPart::PageDayNames, {}},
        {6, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.part);
        // Lives for one round of the loop, so each case is inspected under its own part.
        const EditedGridPart::Scope inspected(c.part);
        const QList<DisplayStyle *> targeted = grid->inspectorTargetedMasterDisplayStyles();
        // The list is copied to one of const pointers because the two list types can't be compared
        // directly. Order counts: in-interval, out-of-interval, title, day names.
        EXPECT_EQ(QList<const DisplayStyle *>(targeted.begin(), targeted.end()), c.styles);
    }
}

TEST_F(EditedStylesTest, ANewPageSetsUpWhatTheInspectorEditsAndTheDayNamesAnswerIt)
{
    // In force before the page changes, as it decides which styles are built for the new page.
    const EditedGridPart::Scope inspected(EditedGridPart::PageDayNames);
    grid->setSelectedDayLayouts({day(3)});
    // The page change is played through in full: the grid is told before and after the document
    // shows March, and then that the start date has changed.
    grid->prePageChange();
    document.showPage(CalendarDate(2008, 3, 1));
    grid->postPageChange();
    grid->calendarLayoutCurrentPageStartDateChanged();
    EXPECT_TRUE(grid->selection().selectedDayLayouts().isEmpty());

    // AnswerNothing makes sure that the page change built these styles and not this question. The
    // in-interval days, which are not inspected, must have none.
    const auto names = grid->inspectionStyles().stylesByDate(GridCellKind::DayName, WhenMissing::AnswerNothing);
    ASSERT_TRUE(names) << "built for the new page";
    EXPECT_EQ(names->size(), 7);
    EXPECT_FALSE(grid->inspectionStyles().stylesByDate(GridCellKind::InInterval, WhenMissing::AnswerNothing));
    // 24 February 2008, the first drawn Sunday of March.
    DisplayStyle *sunday = grid->dayNameDisplayStyleForDate(CalendarDate(2008, 2, 24));
    EXPECT_EQ(sunday, temporaries().style(GridCellKind::DayName));
    EXPECT_EQ(sunday->tempInspectionType(), 4);

    // The inspector turns elsewhere: nothing stands for the page any more.
    grid->inspectedElementsChanged();
    EXPECT_FALSE(sunday->isTemporaryStyle());
    EXPECT_FALSE(grid->inspectionStyles().stylesByDate(GridCellKind::DayName, WhenMissing::AnswerNothing));
}

// The 3rd is style-less and no temporary style can be made for it, so even a selected day leaves
// the set of selected styles empty.
TEST_F(EditedStylesTest, WithoutAScratchContextThereIsNothingToEdit)
{
    document.context.destroyTempItemContext();
    LogCapture log;
    EXPECT_FALSE(grid->inspectionStyles().stylesByDate(GridCellKind::InInterval, WhenMissing::Create));
    grid->setSelectedDayLayouts({day(3)});
    EXPECT_TRUE(grid->selection().selectedDisplayStyles().isEmpty());
}

// The font and colour commands and drags ----------------------------------------------------------

TEST_F(EditedStylesTest, TheColourCommandForThePagesOutOfIntervalDaysReachesEachOfThemAsOneStep)
{
    const CalendarDate lastOfDecember(2007, 12, 31);
    DisplayStyle *own = ownLook(layout(GridCellKind::OutOfInterval, lastOfDecember), Qt::red);
    DisplayStyle *locked = ownLook(layout(GridCellKind::OutOfInterval, CalendarDate(2008, 2, 1)), Qt::blue, true);
    settle();
    const EditedGridPart::Scope inspected(EditedGridPart::PageOutOfIntervalDays);
    const std::string before = looks();

    // No styles were set up beforehand, so the command has to build them itself, unlike reading
    // the font, which builds none.
    grid->changeColor(Qt::darkGreen);
    // Three of the four outer days drawn; the missing one, 1 February, is locked and checked
    // below.
    for (const CalendarDate &date : {CalendarDate(2007, 12, 30), lastOfDecember, CalendarDate(2008, 2, 2)})
        EXPECT_EQ(layout(GridCellKind::OutOfInterval, date)->displayStyle()->textColor(), QColor(Qt::darkGreen))
            << date.descriptionDateOnly().toStdString();
    EXPECT_EQ(own->fillColor(), QColor(Qt::red)) << "only the text colour";
    EXPECT_NE(locked->textColor(), QColor(Qt::darkGreen));
    EXPECT_EQ(day(15)->displayStyle(), nullptr) << "the days of the month are not inspected";
    EXPECT_EQ(grid->color(), QColor(Qt::darkGreen));
    expectOneUndoStep(document.undoManager, [this] { return looks(); }, before, "ChangeColorActionName");
}

TEST_F(EditedStylesTest, TheFontIsTheOneTheInspectedStylesShare)
{
    const EditedGridPart::Scope inspected(EditedGridPart::PageInIntervalDays);
    const QFont sans(QStringLiteral("DejaVu Sans"), 11);
    // Set before the styles are built, so that the temporary style starts out with this font.
    grid->masterInIntervalDisplayStyle()->setTextFont(sans);
    EXPECT_EQ(grid->font(), std::nullopt) << "reading sets up no styles to edit";
    grid->setupCurrentIntervalInspectionDisplayStyles();
    EXPECT_EQ(grid->font(), sans);

    ownLook(day(8), Qt::red)->setTextFont(QFont(QStringLiteral("DejaVu Serif"), 11));
    // Discards the styles built so far; the set-up that follows then finds the 8th with its own
    // font.
    grid->inspectedElementsChanged();
    grid->setupCurrentIntervalInspectionDisplayStyles();
    settle();
    // No font is the answer in two cases: when no styles are set up, as above, and when they
    // disagree, as here with Sans from the temporary style and Serif from the 8th.
    EXPECT_EQ(grid->font(), std::nullopt) << "two fonts";

    const QFont serif(QStringLiteral("DejaVu Serif"), 14);
    grid->changeFontTo(serif);
    EventLoopTurn::finish();
    EXPECT_EQ(grid->font(), serif);
    EXPECT_EQ(day(8)->displayStyle()->textFont(), serif);
    EXPECT_EQ(grid->masterInIntervalDisplayStyle()->textFont(), sans);
}

// A drag from the selection goes to the selected styles whatever part is inspected. Otherwise a
// part covering all days or all cells gives the styles of both kinds of day, and a narrower one
// those of the dragged day's kind, even if the part names the title or the other kind. Inspecting
// the selected days gives none.
TEST_F(EditedStylesTest, ADragGoesToTheStylesOfTheInspectedPartAndTheDaysKind)
{
    // The dragged day's kind.
    constexpr GridCellKind IntervalDay = GridCellKind::InInterval;
    constexpr GridCellKind OtherPlace = GridCellKind::OutOfInterval;
    using From = GridDragTargets::Source;
    DisplayStyle *in = grid->masterInIntervalDisplayStyle();
    DisplayStyle *out = grid->masterOutOfIntervalDisplayStyle();
    DisplayStyle *own = ownLook(day(8), Qt::red);
    grid->setSelectedDayLayouts({day(8)});
    const auto pageStyles = [this](GridCellKind kind) {
        const auto byDate = grid->inspectionStyles().stylesByDate(kind, WhenMissing::Create);
        const QList<DisplayStyle *> styles = byDate->values();
        // The set folds repeated styles together: January's 31 entries become two, the own style
        // of the 8th and the temporary one.
        return QSet<DisplayStyle *>(styles.cbegin(), styles.cend());
    };
    const struct
    {
        int part;
        GridCellKind over;
        From from;
        // A function, so that the page's styles are worked out inside the loop under the case's
        // own part and not while the table is being filled.
        std::function<QSet<DisplayStyle *>()> expected;
    } cases[] = {
        {EditedGridPart::AllCells, OtherPlace, From::Selection, [own] { return QSet{own}; }},
        {EditedGridPart::AllCells, IntervalDay, From::InspectedPart, [in, out] { return QSet{in, out}; }},
        {EditedGridPart::AllDays, OtherPlace, From::InspectedPart, [in, out] { return QSet{in, out}; }},
        {EditedGridPart::Title, IntervalDay, From::InspectedPart, [in] { return QSet{in}; }},
        {EditedGridPart::DayNames, OtherPlace, From::InspectedPart, [out] { return QSet{out}; }},
        {EditedGridPart::PageAllDays, IntervalDay, From::InspectedPart,
         [&] { return pageStyles(GridCellKind::InInterval).unite(pageStyles(GridCellKind::OutOfInterval)); }},
        {EditedGridPart::PageTitle, IntervalDay, From::InspectedPart,
         [&] { return pageStyles(GridCellKind::InInterval); }},
        {EditedGridPart::PageInIntervalDays, OtherPlace, From::InspectedPart,
         [&] { return pageStyles(GridCellKind::OutOfInterval); }},
        {EditedGridPart::SelectedDays, IntervalDay, From::InspectedPart, [] { return QSet<DisplayStyle *>(); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.part);
        const EditedGridPart::Scope inspected(c.part);
        EXPECT_EQ(GridDragTargets(*grid).targetDisplayStylesForDrag(c.over, c.from), c.expected());
    }
}
