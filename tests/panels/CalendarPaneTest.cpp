/*
 * Drives the calendar pane through its widgets and compares the model, the name of the undo step
 * and the state after one undo. The fixture shows the pane; a test then goes to a tab by number (0
 * duration, 1 layout, 2 background, 3 names), acts on a widget, usually turns the event loop, and
 * reads the result. Model and undo stack are shared by the steps of a test, so a canUndo() that is
 * false after a single undo shows "one step" only when the stack was empty before the edit. The
 * last steps of several tests take the active document away and look at the emptied controls.
 */
#include "PanelFixture.h"

#include "model/CalendarImage.h"
#include "model/OVDefaults.h"
#include "model/UndoActionNames.h"
#include "panels/BoundDatePicker.h"
#include "panels/BoundPopUpButton.h"
#include "panels/BoundTextField.h"
#include "panels/CalendarBackgroundTab.h"
#include "panels/CalendarDurationTab.h"
#include "panels/CalendarLayoutTab.h"
#include "panels/CalendarNamesTab.h"
#include "panels/CalendarNamesTable.h"
#include "panels/LayoutPaperPopUp.h"
#include "panels/WeekDayNamesWarning.h"
#include "platform/prompt/ScopedPrompter.h"
#include "platform/prompt/ScriptedPrompter.h"
#include "platform/strings/LocalizedString.h"
#include "platform/strings/StringFormat.h"

#include <QMenu>
#include <QPageLayout>
#include <QPageSize>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

PrintInfo paperOf(const QSizeF &points, const QMarginsF &margins)
{
    // ExactMatch keeps Qt from replacing a size that is merely near a standard one, and both units
    // are points, so sums such as 612 - 18 - 22 come out exact.
    return PrintInfo(QPageLayout(QPageSize(points, QPageSize::Point, QStringLiteral("Test paper"), QPageSize::ExactMatch),
                                 QPageLayout::Portrait, margins, QPageLayout::Point));
}

// A panel on the calendar pane of the document, lengths in points.
class CalendarPaneTest : public PanelTest
{
protected:
    CalendarPaneTest()
    {
        // The unit is set before the panel is made, so the fields show and parse points from the
        // start.
        settings().setInteger(0, OVDisplayUnits);
        panel = registry->makeNewPanelAndShow(true);
        panel->goToPaneTab(CalendarInspectorPane, 0);
        settle();
    }

    // Called after an edit, an undo or a change of document, so that work deferred to the event
    // loop is done before widget and model are compared.
    static void turn() { EventLoopTurn::finish(); }

    static void type(QLineEdit *field, const QString &text)
    {
        field->setFocus();
        // The first key replaces the selection; without it "500" would be inserted into the text
        // already in the field.
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
        turn();
    }

    // Opens the pop-up's menu as a click would (which fills it) and closes it.
    static void openMenu(LayoutPaperPopUp *popUp)
    {
        // popup() returns at once, unlike exec(), so the menu can be hidden on the next line
        // instead of blocking the test.
        QMenu *menu = popUp->popUpMenu();
        menu->popup(QPoint(0, 0));
        menu->hide();
    }

    // Members are built before the constructor's body runs, so this guard exists before the body
    // writes OVDisplayUnits; built later it would meet the test's 0 instead of the value found.
    const ScopedUserSetting keptUnits{OVDisplayUnits};
    const ScopedUserSetting keptMonthNames{OVMonthNames};
    Panel *panel = nullptr;
};

} // namespace

// Sets known values through the model, then types into one field after another. A row's starting
// value must match the one set here and differ from the typed one, or the checks after the edit
// and the undo could not tell the two states apart.
TEST_F(CalendarPaneTest, EachFieldWritesTheCurrentLayoutAsOneNamedStep)
{
    layout->setWidth(600);
    layout->setHeight(800);
    layout->setLeftMargin(20);
    layout->setBottomMargin(30);
    layout->setTopMargin(40);
    layout->setBackgroundColorAngle(0);
    settle();
    const struct
    {
        // The text up to the first space is the widget's object name; the rest only explains the
        // row in a failure trace.
        const char *field;
        // The typed text need not equal the stored value: "10.6" in the top margin is expected as
        // 11, since that margin is kept in whole points. The bottom margin's "0" shows that zero
        // counts as a value and not as an empty field.
        QString typed;
        std::function<double()> read;
        double before;
        double after;
        const char *undoName;
    } cases[] = {
        {"width", QStringLiteral("500"), [&] { return layout->width(); }, 600, 500, "CalendarLayoutWidthActionName"},
        {"height", QStringLiteral("700"), [&] { return layout->height(); }, 800, 700, "CalendarLayoutHeightActionName"},
        {"leftMargin", QStringLiteral("12"), [&] { return layout->leftMargin(); }, 20, 12,
         "CalendarLayoutLeftMarginActionName"},
        {"bottomMargin", QStringLiteral("0"), [&] { return layout->bottomMargin(); }, 30, 0,
         "CalendarLayoutBottomMarginActionName"},
        {"topMargin (whole points)", QStringLiteral("10.6"), [&] { return layout->topMargin(); }, 40, 11,
         "CalendarLayoutTopMarginActionName"},
        {"backgroundColorAngle", QStringLiteral("45"), [&] { return layout->backgroundColorAngle(); }, 0, 45,
         "CalendarLayoutGradientAngleActionName"},
    };
    panel->goToPaneTab(CalendarInspectorPane, 1);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.field);
        // section() cuts "topMargin (whole points)" down to "topMargin" and returns a name without
        // a space unchanged.
        auto *field = panel->window()->findChild<BoundTextField *>(QString::fromLatin1(c.field).section(QLatin1Char(' '), 0, 0));
        ASSERT_TRUE(field);
        // The field's direct parent decides the tab: a child of the layout tab is on tab 1, and
        // the others in this table, such as the gradient angle, are on tab 2.
        panel->goToPaneTab(CalendarInspectorPane, field->parentWidget() == panel->calendarLayoutTab() ? 1 : 2);
        type(field, c.typed);
        EXPECT_EQ(c.read(), c.after);
        EXPECT_EQ(undo()->undoActionName(), localizedUndoActionName(c.undoName));
        undo()->undo();
        turn();
        EXPECT_EQ(c.read(), c.before);
        // This also gives the next row an empty stack, on which its own count of steps relies.
        EXPECT_FALSE(undo()->canUndo()) << "one step";
    }

    // Comes last because the rows above need the document. Without one the field has to be
    // disabled and show the placeholder rather than the last width.
    registry->setActiveDocument(nullptr);
    turn();
    BoundTextField *width = panel->calendarLayoutTab()->field(QStringLiteral("width"));
    EXPECT_FALSE(width->isEnabled());
    EXPECT_EQ(width->placeholderText(), ovString(QStringLiteral("NoSelectionPlaceholder")));
}

TEST_F(CalendarPaneTest, TheFillPopUpAndATypedStartDateAreOneStepEach)
{
    panel->goToPaneTab(CalendarInspectorPane, 2);
    BoundPopUpButton *fill = panel->calendarBackgroundTab()->fillPopUp();
    fill->setCurrentIndex(2);
    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice by the user, so the
    // test sends it itself.
    Q_EMIT fill->activated(2);
    turn();
    EXPECT_EQ(layout->backgroundColorMode(), 2);
    EXPECT_EQ(undo()->undoActionName(), localizedUndoActionName("CalendarLayoutFillStyleActionName"));
    // The canUndo() check at the end is meant for the date alone, so the fill step has to be
    // closed off here.
    settle();

    panel->goToPaneTab(CalendarInspectorPane, 0);
    BoundDatePicker *start = panel->calendarDurationTab()->startDatePicker();
    EXPECT_EQ(start->date(), QDate(2008, 1, 1));
    start->setFocus();
    // Key Up steps the current section only: with the month chosen, 1 January becomes 1 February
    // 2008, while the day section would give 2 January.
    start->setCurrentSection(QDateTimeEdit::MonthSection);
    QTest::keyClick(start, Qt::Key_Up);
    // The picker already shows February here, but the model must keep January until Enter commits
    // the date.
    EXPECT_EQ(calendar->startDate(), CalendarDate(2008, 1, 1)) << "nothing is written while typing";
    QTest::keyClick(start, Qt::Key_Enter);
    turn();
    EXPECT_EQ(calendar->startDate(), CalendarDate(2008, 2, 1));
    EXPECT_EQ(undo()->undoActionName(), localizedUndoActionName("CalendarChangeStartDateActionName"));
    undo()->undo();
    turn();
    EXPECT_EQ(calendar->startDate(), CalendarDate(2008, 1, 1));
    EXPECT_FALSE(undo()->canUndo());
    EXPECT_EQ(start->date(), QDate(2008, 1, 1));
}

// Chooses an item in each pop-up, then undoes and redoes it, reading the pop-up as well as the
// model, since both have to follow the undo stack. The interval stays changed after the loop, and
// the page checks below build on that.
TEST_F(CalendarPaneTest, TheIntervalAndPicturePlacementPopUpsAreOneNamedStepEach)
{
    // 12 March 2008 is a Wednesday, so the week around "today" starts on Sunday 9 March, the page
    // start expected below. The clock must be fixed before the interval changes.
    const ScopedClock clock(CalendarDate(2008, 3, 12));
    DisplayItem *shared = newElement();
    settle();
    const struct
    {
        const char *name;
        int tab;
        // A function and not a pointer, so the pop-up is looked up only after the row's tab has
        // been opened.
        std::function<BoundPopUpButton *()> popUp;
        // An index into the pop-up, whereas the value before is item data; the loop turns the
        // index into data with itemData() before it compares.
        int chosen;
        std::function<int()> read;
        int before;
        const char *undoName;
    } cases[] = {
        {"interval", 1, [&] { return panel->calendarLayoutTab()->intervalPopUp(); }, 1,
         [&] { return layout->layoutInterval(); }, CalendarLayout::Monthly, "CalendarLayoutIntervalActionName"},
        {"picture placement", 2, [&] { return panel->calendarBackgroundTab()->pictureModePopUp(); }, 4,
         [&] { return layout->backgroundImage()->imageMode(); }, layout->backgroundImage()->imageMode(),
         "ChangeImagePlacementActionName"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The row before ended with a redo, which leaves its step on the stack; without this the
        // count of steps would fail for the second row.
        undo()->removeAllActions();
        panel->goToPaneTab(CalendarInspectorPane, c.tab);
        BoundPopUpButton *popUp = c.popUp();
        EXPECT_EQ(popUp->itemData(popUp->currentIndex()).toInt(), c.before);
        popUp->setCurrentIndex(c.chosen);
        Q_EMIT popUp->activated(c.chosen);
        turn();
        const int after = popUp->itemData(c.chosen).toInt();
        EXPECT_EQ(c.read(), after);
        EXPECT_EQ(undo()->undoActionName(), localizedUndoActionName(c.undoName));
        undo()->undo();
        turn();
        EXPECT_EQ(c.read(), c.before);
        EXPECT_EQ(popUp->itemData(popUp->currentIndex()).toInt(), c.before) << "undo shows the model's value";
        EXPECT_FALSE(undo()->canUndo()) << "one step";
        // Besides testing redo, this leaves the layout on the weekly interval that the checks
        // after the loop need.
        undo()->redo();
        turn();
        EXPECT_EQ(popUp->itemData(popUp->currentIndex()).toInt(), after);
    }

    // Weekly pages: today's week shows and the shared element is on each.
    EXPECT_EQ(layout->currentPageStartDate(), CalendarDate(2008, 3, 9));
    EXPECT_EQ(layout->currentIntervalPage(), layout->intervalPageForDate(CalendarDate(2008, 3, 9)));
    EXPECT_TRUE(layout->isDisplayItemShowingOnAllPages(shared));

    registry->setActiveDocument(nullptr);
    turn();
    for (BoundPopUpButton *popUp :
         {panel->calendarLayoutTab()->intervalPopUp(), panel->calendarBackgroundTab()->pictureModePopUp()}) {
        EXPECT_FALSE(popUp->isEnabled());
        // An index of -1 means no item is chosen, the state in which a combo box shows its
        // placeholder text.
        EXPECT_EQ(popUp->currentIndex(), -1);
        EXPECT_EQ(popUp->placeholderText(), ovString(QStringLiteral("NoSelectionPlaceholder")));
    }
}

TEST_F(CalendarPaneTest, ThePaperPopUpsAreDescribedAndMarkedEachTimeTheyOpen)
{
    // QMarginsF takes left, top, right, bottom. Item 0 of the size menu stands for the whole
    // paper, 612 by 792, and item 1 for the area inside the margins: 612 - 18 - 22 = 572 by 792 -
    // 20 - 24 = 748.
    layout->setPrintInfo(paperOf(QSizeF(612, 792), QMarginsF(18, 20, 22, 24)));
    layout->setWidth(612);
    layout->setHeight(792);
    settle();
    panel->goToPaneTab(CalendarInspectorPane, 1);
    LayoutPaperPopUp *size = panel->calendarLayoutTab()->sizePopUp();
    openMenu(size);
    EXPECT_TRUE(size->item(0)->isChecked()) << "exactly the paper's size";
    EXPECT_FALSE(size->item(1)->isChecked());
    EXPECT_TRUE(size->item(0)->text().contains(QStringLiteral("612"))) << size->item(0)->text().toStdString();
    EXPECT_TRUE(size->item(1)->text().contains(QStringLiteral("572"))) << "612 - 18 - 22";

    // 611 matches neither 612 nor 572, so both marks must go. They are worked out as the menu
    // opens, hence the new opening after the change.
    layout->setWidth(611);
    openMenu(size);
    EXPECT_FALSE(size->item(0)->isChecked()) << "one point narrower";
    EXPECT_FALSE(size->item(1)->isChecked());

    size->item(1)->trigger();
    EXPECT_EQ(layout->width(), 572);
    EXPECT_EQ(layout->height(), 792 - 20 - 24);
    EXPECT_EQ(undo()->undoActionName(), localizedUndoActionName("LayoutSizeToPaperActionName"));
    openMenu(size);
    EXPECT_TRUE(size->item(1)->isChecked());

    LayoutPaperPopUp *margins = panel->calendarLayoutTab()->marginsPopUp();
    // Four margins of 5 equal neither zero nor the paper's 18, 20, 22 and 24, so neither item may
    // be marked at first.
    layout->setLeftMargin(5);
    layout->setRightMargin(5);
    layout->setTopMargin(5);
    layout->setBottomMargin(5);
    // Closes off the size step, so that the single undo below accounts for the margins alone.
    settle();
    openMenu(margins);
    EXPECT_FALSE(margins->item(0)->isChecked());
    EXPECT_FALSE(margins->item(1)->isChecked());
    margins->item(0)->trigger();
    // One sum covers the four margins, which go from 5 + 5 + 5 + 5 = 20 to 0.
    EXPECT_EQ(layout->leftMargin() + layout->rightMargin() + layout->topMargin() + layout->bottomMargin(), 0);
    EXPECT_EQ(undo()->undoActionName(), localizedUndoActionName("LayoutMarginsToPaperActionName"));
    openMenu(margins);
    EXPECT_TRUE(margins->item(0)->isChecked()) << "the next opening marks it";
    // No event loop turn follows: the undo has to reach the model at once.
    undo()->undo();
    EXPECT_EQ(layout->leftMargin(), 5);
    EXPECT_EQ(layout->bottomMargin(), 5);
    EXPECT_FALSE(undo()->canUndo()) << "the four margins were one step";

    margins->item(1)->trigger();
    openMenu(margins);
    EXPECT_TRUE(margins->item(1)->isChecked()) << "the printer's margins";
    EXPECT_TRUE(margins->item(1)->text().contains(QStringLiteral("18")));

    registry->setActiveDocument(nullptr);
    openMenu(size);
    EXPECT_FALSE(size->item(0)->isChecked()) << "no document: no marks";
    // The menu text keeps its format, with an empty string where the size would stand.
    EXPECT_EQ(size->item(0)->text(), stringWithFormat(ovString(QStringLiteral("PaperSizePhysicalForMenu")), {QString()}));
}

TEST_F(CalendarPaneTest, AMonthNameIsEditedInPlaceAsOneStepAndAnEmptiedNameTakesThePreferredOne)
{
    panel->goToPaneTab(CalendarInspectorPane, 3);
    CalendarNamesTable *months = panel->calendarNamesTab()->monthNamesTable();
    turn();
    // An assertion that stops the test, because item() returns null for a missing row and the next
    // lines dereference it.
    ASSERT_EQ(months->rowCount(), 12);
    const QString january = calendar->monthName(1);
    EXPECT_EQ(months->item(0, 0)->text(), january);
    EXPECT_EQ(months->item(11, 0)->text(), calendar->monthName(12)) << "sorted by index";

    // Rows count from 0 and months from 1, so row 2 is month 3. setText() makes the table report a
    // changed item, as an edit in the cell would.
    months->item(2, 0)->setText(QStringLiteral("Mars!"));
    turn();
    EXPECT_EQ(calendar->monthName(3), QStringLiteral("Mars!"));
    EXPECT_EQ(undo()->undoActionName(), localizedUndoActionName("MonthNameChangeNameActionName"));
    undo()->undo();
    turn();
    EXPECT_NE(calendar->monthName(3), QStringLiteral("Mars!"));
    EXPECT_EQ(months->item(2, 0)->text(), calendar->monthName(3)) << "the table follows the undo";
    EXPECT_FALSE(undo()->canUndo());

    // The preferred list holds January only. Emptied, month 1 takes "Jan" from it, while month 2
    // lies past its end and takes entry 1 of the default names.
    settings().setObject(QVariantList{QVariantMap{{IntervalNameKey, QStringLiteral("Jan")}}}, OVMonthNames);
    months->item(0, 0)->setText(QString());
    months->item(1, 0)->setText(QString());
    turn();
    EXPECT_EQ(calendar->monthName(1), QStringLiteral("Jan"));
    EXPECT_EQ(calendar->monthName(2), InitDefaultMonthNames().at(1).toMap().value(IntervalNameKey).toString())
        << "a short list in the settings is filled up with the default names";
    EXPECT_EQ(months->rowCount(), 12);
}

TEST_F(CalendarPaneTest, TheSyncButtonsTakeThePreferredNamesAsOneStep)
{
    panel->goToPaneTab(CalendarInspectorPane, 3);
    CalendarNamesTab *tab = panel->calendarNamesTab();
    QVariantList names = InitDefaultMonthNames();
    // Only the first name differs from the defaults, which makes it plain that the new name came
    // from the settings. They are written with the tab already open, so the button must read them
    // when clicked.
    names[0] = QVariantMap{{IntervalNameKey, QStringLiteral("Eins")}};
    settings().setObject(names, OVMonthNames);
    const QString before = calendar->monthName(1);

    tab->findChild<QPushButton *>(QStringLiteral("InspectorSyncMonthNames"))->click();
    turn();
    EXPECT_EQ(calendar->monthName(1), QStringLiteral("Eins"));
    EXPECT_EQ(tab->monthNamesTable()->item(0, 0)->text(), QStringLiteral("Eins"));
    EXPECT_EQ(undo()->undoActionName(), localizedUndoActionName("SyncMonthNamesActionName"));
    undo()->undo();
    turn();
    EXPECT_EQ(calendar->monthName(1), before);
    EXPECT_EQ(tab->monthNamesTable()->item(0, 0)->text(), before);
    EXPECT_FALSE(undo()->canUndo());
}

TEST_F(CalendarPaneTest, WeekDayEditingIsWarnedOfAtItsPlaceAndMonthNamesAreNot)
{
    panel->goToPaneTab(CalendarInspectorPane, 3);
    CalendarNamesTable *days = panel->calendarNamesTab()->weekDayNamesTable();
    CalendarNamesTable *months = panel->calendarNamesTab()->monthNamesTable();
    turn();
    ASSERT_EQ(days->rowCount(), 7);
    // Tries to edit a cell and tells whether an editor opened. It closes that editor again, so
    // that the next attempt starts from a table that is not being edited.
    const auto edits = [](CalendarNamesTable *table, int row) {
        const QModelIndex index = table->model()->index(row, 0);
        table->edit(index);
        const bool editing = table->isEditing();
        if (editing)
            QMetaObject::invokeMethod(table, "closeEditor", Q_ARG(QWidget *, table->indexWidget(index)),
                                      Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
        return editing;
    };

    ScriptedPrompter prompter;
    const ScopedPrompter scoped(prompter);
    // Each answer is queued before the attempt that raises its alert, since the question is asked
    // inside edit().
    prompter.answerAlert(AlertAnswer::Third);
    EXPECT_FALSE(edits(days, 1)) << "Cancel leaves the cell unedited";
    prompter.answerAlert(AlertAnswer::Second);
    EXPECT_FALSE(edits(days, 1)) << "nor does the second button";
    prompter.answerAlert(AlertAnswer::First);
    EXPECT_TRUE(edits(days, 1));
    EXPECT_TRUE(edits(days, 2)) << "after the OK: no question";
    EXPECT_TRUE(edits(months, 2)) << "month names are not guarded";
    // Five attempts but three alerts: the first three on row 1 ask, while the weekday after the OK
    // and the month do not.
    ASSERT_EQ(prompter.alerts().size(), 3u);
    EXPECT_EQ(prompter.alerts().back().messageText,
              ovString(QStringLiteral("WeekdayNamesWillNotChangeWeekStartDayTitle")));
    EXPECT_EQ(prompter.unansweredCount(), 0);
}
