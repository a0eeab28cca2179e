/*
 * Drives the date and time picker and the title field with real key presses and clicks, and checks
 * what reaches the events and the undo stack. Selecting events in the document changes what the
 * controller's key path yields, and the bound control follows; an edit goes the other way when
 * Enter, Tab or a loss of focus commits it. Tests select events and finish the event loop turn
 * before they look at a control. They start from an empty undo stack, so that canUndo() tells
 * whether the control wrote anything.
 */
#include "document/LayoutFixture.h"

#include "model/CalendarEvent.h"
#include "model/UndoActionNames.h"
#include "panels/BoundDatePicker.h"
#include "panels/EventTitleField.h"
#include "panels/PanelActiveDocumentController.h"
#include "platform/bindings/KeyPathLink.h"
#include "platform/bindings/ViewBinding.h"
#include "platform/strings/LocalizedString.h"
#include "support/ScopedDefaultLocale.h"
#include "support/ScopedEnvironmentVariable.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <ctime>
#include <functional>

namespace {

// Two events, and a window with a field before and after the control under
// test, bound to the events selected in the document.
class EventControlsTest : public LayoutTest
{
protected:
    // Qt's tab order follows the order in which the widgets are made: the field before comes first
    // here, the control under test is made by the test, and the field after comes last, in show().
    EventControlsTest()
    {
        first = newEvent(QStringLiteral("Dentist"), CalendarDate(2008, 3, 10));
        second = newEvent(QStringLiteral("Party"), CalendarDate(2008, 3, 12));
        controller.setDocument(&document);
        layout = new QVBoxLayout(&window);
        before = new QLineEdit(&window);
        layout->addWidget(before);
    }
    // The destructor body runs before the members are destroyed, so work still pending finishes
    // while the window, its controls and the controller exist.
    ~EventControlsTest() override { EventLoopTurn::finish(); }

    std::unique_ptr<BoundValue> bindEvents(const QString &key)
    {
        // The path goes through the selection and not to one event, so the same bound value yields
        // one event's value, a mixed state or nothing as select() is called.
        return bindValue(KeyPathLink(&controller), QStringLiteral("selection.eventArrayController.selection.") + key);
    }

    // Adds the control and the field after it, and shows the window active.
    void show(QWidget *control)
    {
        layout->addWidget(control);
        after = new QLineEdit(&window);
        layout->addWidget(after);
        window.show();
        window.activateWindow();
        // Keyboard focus needs an active window. A failed ASSERT in this helper returns from
        // show() only, and the test itself goes on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        control->setFocus();
        ASSERT_TRUE(control->hasFocus());
    }

    // Finishes the turn after selecting, so a test can read the control right after this call.
    void select(const QList<ManagedObject *> &events)
    {
        document.setSelectedEvents(events);
        EventLoopTurn::finish();
    }

    CalendarEvent *first = nullptr;
    CalendarEvent *second = nullptr;
    PanelActiveDocumentController controller;
    // Declared after the controller and so destroyed before it: the controls, which are children
    // of the window, go while the controller they are bound through still exists.
    QWidget window;
    QVBoxLayout *layout = nullptr;
    QLineEdit *before = nullptr;
    // Null until show() has run, so a test that never shows its control must not use it.
    QLineEdit *after = nullptr;
};

class DatePickerTest : public EventControlsTest
{
protected:
    // The window owns the picker. It enters the layout only when the test passes it to show().
    BoundDatePicker *makePicker(const char *key, BoundDatePicker::Form form)
    {
        picker = new BoundDatePicker(bindEvents(QLatin1String(key)), form, &window);
        return picker;
    }

    // A click in the picker's text just before character `index`.
    void clickAt(int index)
    {
        // The editing line inside the picker is what takes the click and knows where its
        // characters are.
        QLineEdit *text = picker->findChild<QLineEdit *>();
        text->setCursorPosition(index);
        // With the cursor placed at the index, its rectangle tells where that character begins;
        // two pixels to the right is on the character itself. In "07:05", index 3 gives the first
        // digit of the minutes.
        const QPoint at = text->inputMethodQuery(Qt::ImCursorRectangle).toRect().center() + QPoint(2, 0);
        // Moves the cursor away again, so that the click and not this measurement chooses the
        // section.
        text->setCursorPosition(0);
        QTest::mouseClick(text, Qt::LeftButton, Qt::NoModifier, at);
        QCoreApplication::processEvents();
    }

    BoundDatePicker *picker = nullptr;
};

} // namespace

// Tab steps through the sections and leaves after the last; Shift+Tab leaves
// before the first. A marker has no sections: the key goes on at once.
TEST_F(DatePickerTest, TabLeavesAfterTheLastSectionAndShiftTabBeforeTheFirst)
{
    second->setStartDateAndTime(CalendarDate(2008, 3, 12, 18, 30));
    settle();
    undo()->removeAllActions();
    // These two pickers are bound to the first event itself and keep showing values, while the
    // third is bound to the mixed selection and shows the marker.
    const KeyPathLink firstEvent(first);
    const QList<BoundDatePicker *> pickers{
        new BoundDatePicker(bindValue(firstEvent, QStringLiteral("startDate")), BoundDatePicker::DateForm, &window),
        new BoundDatePicker(bindValue(firstEvent, QStringLiteral("startTime")), BoundDatePicker::TimeForm, &window),
    };
    for (BoundDatePicker *each : pickers)
        layout->addWidget(each);
    select({first, second});
    show(makePicker("startTime", BoundDatePicker::TimeForm));
    ASSERT_TRUE(picker->showsMarker()) << "the times differ";
    const QList<QWidget *> order{before, pickers[0], pickers[1], picker, after};
    // Visits the three pickers and uses the plain fields at both ends only as neighbours, so
    // order[i - 1] and order[i + 1] always exist.
    for (qsizetype i = 1; i + 1 < order.size(); ++i) {
        auto *each = static_cast<BoundDatePicker *>(order[i]);
        SCOPED_TRACE(each->text().toStdString());
        each->setFocus(Qt::TabFocusReason);
        each->setCurrentSectionIndex(0);
        // With three sections the loop below presses Tab twice to reach the last one, and the next
        // Tab must leave. A marker counts as none, so its first Tab must leave.
        const int sections = each->showsMarker() ? 0 : each->sectionCount();
        for (int section = 1; section < sections; ++section)
            QTest::keyClick(each, Qt::Key_Tab);
        EXPECT_TRUE(each->hasFocus()) << "still on the last section";
        QTest::keyClick(each, Qt::Key_Tab);
        EXPECT_TRUE(order[i + 1]->hasFocus());
        // The picker lost the focus to its neighbour, so it is focused again and put on its first
        // section before the way back is tried.
        each->setFocus(Qt::TabFocusReason);
        each->setCurrentSectionIndex(0);
        QTest::keyClick(each, Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_TRUE(order[i - 1]->hasFocus());
    }
    EXPECT_FALSE(undo()->canUndo());
}

// Hours and minutes as the desktop shows a short time; a click in a section
// and digits set it; a time left half typed is refused with a beep and
// stays to be finished, and a digit that fits no time is refused too.
TEST_F(DatePickerTest, TimesShowHoursAndMinutesTakeDigitsAfterAClickAndRefuseWhatIsNoTime)
{
    // The 45 seconds are there to be hidden: the picker shows 07:05 and must neither print them
    // nor take the difference for an edit.
    first->setStartDateAndTime(CalendarDate(2008, 3, 10, 7, 5, 45));
    settle();
    undo()->removeAllActions();
    select({first});
    for (const QLocale::Country country : {QLocale::Germany, QLocale::UnitedStates}) {
        const ScopedDefaultLocale locale(QLocale(QLocale::AnyLanguage, country));
        // Made anew in each round, after the default locale is set. The check allows for text
        // after the minutes, such as a mark for morning, when the hour has no leading zero.
        const BoundDatePicker shown(bindEvents(QStringLiteral("startTime")), BoundDatePicker::TimeForm);
        EXPECT_TRUE(shown.text().startsWith(QStringLiteral("7:05")) || shown.text() == QStringLiteral("07:05"))
            << shown.text().toStdString();
        EXPECT_FALSE(shown.text().contains(QStringLiteral("45"))) << shown.text().toStdString();
    }
    const ScopedDefaultLocale locale(QLocale(QLocale::German, QLocale::Germany));
    show(makePicker("startTime", BoundDatePicker::TimeForm));
    // The spy counts over the whole test, so the numbers below add up: 0 after good input, 2 after
    // Enter and Tab, 3 after the click elsewhere, 4 after the digit that does not fit.
    QSignalSpy refused(picker, &BoundDatePicker::inputRefused);
    QTest::keyClick(picker, Qt::Key_Enter);
    EXPECT_FALSE(undo()->canUndo()) << "the hidden seconds are no change";

    picker->setFocus();
    clickAt(3);
    QTest::keyClicks(picker, QStringLiteral("30"));
    // Typing 30 over the 05 makes 07:30; the hour must stay as it was.
    QTest::keyClick(picker, Qt::Key_Enter);
    EXPECT_EQ(first->startDateAndTime().hourOfDay(), 7);
    EXPECT_EQ(first->startDateAndTime().minuteOfHour(), 30);
    EXPECT_EQ(refused.count(), 0);
    settle();
    undo()->removeAllActions();

    picker->setFocus();
    clickAt(0);
    // One digit could still be the start of a longer hour, so Enter has to complete it: 9 over 07
    // gives 09:30.
    QTest::keyClicks(picker, QStringLiteral("9"));
    QTest::keyClick(picker, Qt::Key_Enter);
    EXPECT_EQ(first->startDateAndTime().hourOfDay(), 9) << "a digit alone is the hour";
    settle();
    undo()->removeAllActions();

    picker->setFocus();
    clickAt(3);
    // Takes a digit out of the minutes, which leaves a text that is no time.
    QTest::keyClick(picker, Qt::Key_Backspace);
    const QString halfTyped = picker->text();
    for (const Qt::Key key : {Qt::Key_Enter, Qt::Key_Tab}) {
        QTest::keyClick(picker, key);
        EXPECT_TRUE(picker->hasFocus()) << "stays in edit";
        EXPECT_EQ(picker->text(), halfTyped);
    }
    EXPECT_EQ(refused.count(), 2);
    // A click elsewhere takes the focus whatever the text is, so the field cannot hold on to it as
    // with Enter and Tab. It refuses once more and drops the edit.
    QTest::mouseClick(after, Qt::LeftButton);
    EXPECT_EQ(refused.count(), 3);
    EXPECT_EQ(picker->text(), QStringLiteral("09:30")) << "the model's time again";
    EXPECT_FALSE(undo()->canUndo());

    picker->setFocus();
    clickAt(0);
    // The 2 may begin an hour from 20 to 23 and is taken; the 5 after it makes 25 and is refused
    // as it is typed.
    QTest::keyClicks(picker, QStringLiteral("25"));
    EXPECT_EQ(refused.count(), 4) << "no hour 25";
}

// Two events at different times: digits typed over "Multiple Values" start
// a time from the first section, and Tab leaves with that time set on both
// events as one step. Escape gets out of a time left half typed, writing
// nothing.
TEST_F(DatePickerTest, ATimeTypedOverMultipleValuesGoesToEveryEventAndTheKeysGetOut)
{
    first->setStartDateAndTime(CalendarDate(2008, 3, 10, 7, 0));
    second->setStartDateAndTime(CalendarDate(2008, 3, 12, 18, 30));
    settle();
    const ScopedDefaultLocale locale(QLocale(QLocale::German, QLocale::Germany));
    select({first, second});
    show(makePicker("startTime", BoundDatePicker::TimeForm));
    picker->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(picker->showsMarker());
    // The first two digits fill the hours and the next two go on into the minutes, without a key
    // for the colon.
    QTest::keyClicks(picker, QStringLiteral("0930"));
    EXPECT_EQ(picker->text(), QStringLiteral("09:30"));
    // The typing ended in the minutes, the last section, so a single Tab is enough to leave and
    // commit.
    QTest::keyClick(picker, Qt::Key_Tab);
    EXPECT_TRUE(after->hasFocus()) << "Tab leaves";
    for (const CalendarEvent *event : {first, second}) {
        SCOPED_TRACE(event->title().toStdString());
        EXPECT_EQ(event->startDateAndTime().hourOfDay(), 9);
        EXPECT_EQ(event->startDateAndTime().minuteOfHour(), 30);
    }
    EXPECT_EQ(first->startDate(), CalendarDate(2008, 3, 10)) << "each keeps its day";
    EXPECT_EQ(second->startDate(), CalendarDate(2008, 3, 12));
    // One undo has to bring back two different times, 7:00 and 18:30, so both writes must lie in
    // the same step.
    undo()->undo();
    EventLoopTurn::finish();
    EXPECT_EQ(first->startDateAndTime(), CalendarDate(2008, 3, 10, 7, 0)) << "one step";
    EXPECT_EQ(second->startDateAndTime(), CalendarDate(2008, 3, 12, 18, 30));
    settle();

    select({first});
    picker->setFocus(Qt::TabFocusReason);
    picker->setCurrentSection(QDateTimeEdit::MinuteSection);
    // Leaves the minutes unfinished. Enter and Tab would keep the focus on such a text; Escape is
    // the way out that drops it.
    QTest::keyClick(picker, Qt::Key_Backspace);
    QTest::keyClick(picker, Qt::Key_Escape);
    EXPECT_FALSE(picker->hasFocus()) << "Escape leaves a half-typed time";
    EXPECT_EQ(picker->text(), QStringLiteral("07:00")) << "the model's time again";
    EXPECT_FALSE(undo()->canUndo());
}

// However the model the field shows changes (another event, an earlier day,
// several events, another document), the field shows its value as a value,
// with sections to step through and type over, or its marker as a
// placeholder; switching writes nothing, and a time typed then lands on the
// event shown, on its own day.
TEST_F(DatePickerTest, TheTimeFieldShowsAValueOrItsPlaceholderAsTheModelChanges)
{
    first->setStartDateAndTime(CalendarDate(2008, 3, 10, 4, 5));
    second->setStartDateAndTime(CalendarDate(2008, 3, 12, 18, 30));
    settle();
    CalendarDocument other;
    {
        // The clock stands in January 2007 only while the other document makes its calendar; the
        // inner block ends it before the events are set up.
        const ScopedClock clock(CalendarDate(2007, 1, 10));
        other.makeNewCalendar();
    }
    auto *early = other.managedObjectContext()->insertNewObject<CalendarEvent>(QStringLiteral("CalendarEvent"));
    early->setupAfterInsert();
    other.calendar()->addEventsObject(early);
    early->setStartDateAndTime(CalendarDate(2007, 5, 1, 2, 15));
    other.setSelectedEvents({early});
    EventLoopTurn::finish();
    // Clears the set-up from the other document's own undo stack, so that the check after the loop
    // sees nothing but writes by the picker.
    other.undoManager()->removeAllActions();

    const ScopedDefaultLocale locale(QLocale(QLocale::German, QLocale::Germany));
    select({second});
    show(makePicker("startTime", BoundDatePicker::TimeForm));
    // Each step starts from the state the one before it left. The last one puts the controller
    // back on the fixture's document, which the typing after the loop needs.
    const struct
    {
        const char *name;
        std::function<void()> change;
        bool focused;
        QString shown; // empty: the marker
    } steps[] = {
        {"an event of a later day", [&] { select({second}); }, false, QStringLiteral("18:30")},
        {"an event of an earlier day", [&] { select({first}); }, false, QStringLiteral("04:05")},
        {"both, the field focused", [&] { select({first, second}); }, true, QString()},
        {"one again, the field focused", [&] { select({first}); }, true, QStringLiteral("04:05")},
        {"another document's event, years earlier", [&] { controller.setDocument(&other); EventLoopTurn::finish(); },
         false, QStringLiteral("02:15")},
        {"back", [&] { controller.setDocument(&document); EventLoopTurn::finish(); }, false, QStringLiteral("04:05")},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.name);
        // The focus is placed before the change: a focused picker with no edit under way must
        // follow the model just as an unfocused one does.
        if (step.focused)
            picker->setFocus(Qt::TabFocusReason);
        else
            before->setFocus();
        step.change();
        EXPECT_EQ(picker->text(), step.shown.isEmpty() ? ovString(QStringLiteral("MultipleValuesPlaceholder")) : step.shown);
        picker->setFocus(Qt::TabFocusReason);
        picker->setCurrentSectionIndex(0);
        // From the hours, one Tab reaches the minutes of a value and the focus stays; on a marker
        // the same key leaves at once.
        QTest::keyClick(picker, Qt::Key_Tab);
        EXPECT_EQ(picker->hasFocus(), !step.shown.isEmpty()) << "a value's minutes follow its hours";
        before->setFocus();
    }
    EXPECT_FALSE(undo()->canUndo());
    EXPECT_FALSE(other.undoManager()->canUndo());

    picker->setFocus(Qt::TabFocusReason);
    // Selecting the minutes makes the digits replace them: 04:05 becomes 04:45, still on 10 March,
    // the day of the first event.
    picker->setSelectedSection(QDateTimeEdit::MinuteSection);
    QTest::keyClicks(picker, QStringLiteral("45"));
    QTest::keyClick(picker, Qt::Key_Enter);
    EXPECT_EQ(first->startDateAndTime(), CalendarDate(2008, 3, 10, 4, 45));
}

TEST_F(DatePickerTest, ArrowKeysWriteOnceWhenTheFocusLeaves)
{
    select({first});
    show(makePicker("startDate", BoundDatePicker::DateForm));
    picker->setCurrentSection(QDateTimeEdit::DaySection);
    // Two steps up from the 10th show the 12th in the picker while the event still has the 10th.
    QTest::keyClick(picker, Qt::Key_Up);
    QTest::keyClick(picker, Qt::Key_Up);
    EXPECT_EQ(first->startDate(), CalendarDate(2008, 3, 10)) << "nothing is written while editing";
    EXPECT_FALSE(undo()->canUndo());

    // Losing the focus commits the edit, and both steps have to arrive as one write that a single
    // undo takes back.
    QTest::mouseClick(after, Qt::LeftButton);
    EXPECT_EQ(first->startDate(), CalendarDate(2008, 3, 12));
    EXPECT_EQ(undo()->undoActionName(), localizedUndoActionName("EventStartDateActionName"));
    undo()->undo();
    EventLoopTurn::finish();
    EXPECT_FALSE(undo()->canUndo()) << "one write";
    EXPECT_EQ(picker->date(), QDate(2008, 3, 10)) << "undo shows the model's date";
}

// Undo in a field takes back its own edit, not yet written, first; a field
// that shows the model's value leaves Undo to the document.
TEST_F(DatePickerTest, AnEditNotYetWrittenIsTheFieldsOwnToUndo)
{
    select({first});
    show(makePicker("startDate", BoundDatePicker::DateForm));
    // undoFieldEdit() returns whether there was an edit to take back. It is false here, true after
    // the key, and false again once the edit is gone.
    EXPECT_FALSE(picker->undoFieldEdit()) << "nothing typed";
    picker->setCurrentSection(QDateTimeEdit::DaySection);
    QTest::keyClick(picker, Qt::Key_Up);
    ASSERT_EQ(picker->date(), QDate(2008, 3, 11));
    EXPECT_TRUE(picker->undoFieldEdit());
    EXPECT_EQ(picker->date(), QDate(2008, 3, 10));
    EXPECT_FALSE(picker->undoFieldEdit());
    // Leaving the field would commit an edit; after the field's own undo there must be none left
    // to commit.
    QTest::mouseClick(after, Qt::LeftButton);
    EXPECT_FALSE(undo()->canUndo()) << "nothing was written";
}

TEST_F(DatePickerTest, EnterMovesOnAndWritesOnlyAChange)
{
    // daysUp is the number of Up presses before Enter. The middle row moves the first event from
    // the 10th to the 11th, and the last row starts from there.
    const struct
    {
        const char *name;
        QList<ManagedObject *> selected;
        int daysUp;
        bool writes;
    } cases[] = {
        {"unchanged", {first}, 0, false},
        {"changed", {first}, 1, true},
        {"mixed selection untouched", {first, second}, 0, false},
    };
    select({first});
    show(makePicker("startDate", BoundDatePicker::DateForm));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        select(c.selected);
        picker->setFocus();
        picker->setCurrentSection(QDateTimeEdit::DaySection);
        for (int i = 0; i < c.daysUp; ++i)
            QTest::keyClick(picker, Qt::Key_Up);
        QTest::keyClick(picker, Qt::Key_Enter);
        EXPECT_TRUE(after->hasFocus()) << "the focus moves on";
        EXPECT_EQ(undo()->canUndo(), c.writes);
        // The next row expects an empty undo stack, so the write of this one must not be left on
        // it.
        settle();
    }
    // Shows that the mixed row wrote to neither event: the 11th comes from the middle row, and the
    // second event never moved.
    EXPECT_EQ(first->startDate(), CalendarDate(2008, 3, 11));
    EXPECT_EQ(second->startDate(), CalendarDate(2008, 3, 12));
}

TEST_F(DatePickerTest, AMixedSelectionShowsTheMarkerNotAStaleDate)
{
    makePicker("startDate", BoundDatePicker::DateForm);
    select({first});
    EXPECT_EQ(picker->date(), QDate(2008, 3, 10));
    // The picker held the 10th a moment ago, and the marker has to replace that text although one
    // of the two events still has this date.
    select({first, second});
    EXPECT_TRUE(picker->showsMarker());
    EXPECT_EQ(picker->text(), ovString(QStringLiteral("MultipleValuesPlaceholder")));
    select({});
    EXPECT_FALSE(picker->isEnabled());
    EXPECT_NE(picker->text(), QStringLiteral("2008-03-10"));
}

TEST_F(DatePickerTest, DaysBeforeTheGregorianAdoptionAgreeWithTheCalendar)
{
    const CalendarDate days[] = {
        CalendarDate(1752, 9, 2), // the British calendar skipped from here to the 14th
        CalendarDate(1582, 10, 10), // a day Rome's calendar skipped
        CalendarDate(1000, 2, 27), // 1000 is no leap year by the Gregorian rules
        CalendarDate(100, 1, 2),
    };
    select({first});
    show(makePicker("startDate", BoundDatePicker::DateForm));
    for (const CalendarDate &day : days) {
        SCOPED_TRACE(day.descriptionDateOnly().toStdString());
        // A focused picker keeps what is being edited.
        after->setFocus();
        first->setStartDate(day);
        settle();
        undo()->removeAllActions();
        ASSERT_EQ(first->startDate(), day);
        const QDate shown = picker->date();
        EXPECT_EQ(shown, QDate(day.yearOfCommonEra(), day.monthOfYear(), day.dayOfMonth()));
        // Qt counts Monday as 1 to Sunday as 7; the remainder turns Sunday into 0 and leaves the
        // other days as they are, which is how CalendarDate numbers them.
        EXPECT_EQ(shown.dayOfWeek() % 7, day.dayOfWeek()) << "both count the same days";
        // Both calendars must agree on whether the year has a 29 February: 1752 has one, while
        // 1582, 1000 and 100 have none.
        EXPECT_EQ(QDate(shown.year(), 2, 29).isValid(), !CalendarDate(day.yearOfCommonEra(), 2, 29).isNull());
        picker->setFocus();
        picker->setCurrentSection(QDateTimeEdit::DaySection);
        QTest::keyClick(picker, Qt::Key_Up);
        QTest::keyClick(picker, Qt::Key_Enter);
        // The Gregorian rules run back without a gap, so 2 September 1752 is followed by the 3rd
        // and not by the 14th.
        const CalendarDate next = day.dateByAddingOneDay();
        EXPECT_EQ(first->startDate(), next);
        EXPECT_EQ(picker->date(), QDate(next.yearOfCommonEra(), next.monthOfYear(), next.dayOfMonth()));
        EXPECT_EQ(undo()->undoActionName(), localizedUndoActionName("EventStartDateActionName"));
    }
}

TEST_F(DatePickerTest, AYearTheEditCannotTakeIsRefusedAndSaysWhy)
{
    select({first});
    show(makePicker("startDate", BoundDatePicker::DateForm));
    const QString shown = picker->text();
    for (const bool byEnter : {true, false}) {
        SCOPED_TRACE(byEnter ? "Enter" : "focus leaving");
        picker->setFocus();
        // Selects the whole text, so that the typed date replaces all its sections.
        QTest::keyClick(picker, Qt::Key_A, Qt::ControlModifier);
        // Year 50 is written in the picker's own format, so the year is what gets it refused and
        // not the way it is typed.
        QTest::keyClicks(picker, QLocale().toString(QDate(50, 3, 10), picker->displayFormat()));
        if (byEnter)
            QTest::keyClick(picker, Qt::Key_Enter);
        else
            QTest::mouseClick(after, Qt::LeftButton);
        EXPECT_EQ(first->startDate(), CalendarDate(2008, 3, 10));
        EXPECT_FALSE(undo()->canUndo());
        EXPECT_EQ(picker->text(), shown) << "the model's date shows again";
        // The tool tip has to name 1 January 100, the earliest date the edit takes.
        EXPECT_TRUE(picker->toolTip().contains(QLocale().toString(QDate(100, 1, 1), QLocale::LongFormat)))
            << picker->toolTip().toStdString() << " / " << picker->text().toStdString();
    }

    // The calendar holds years the edit cannot show: they are shown as text
    // and kept.
    first->setStartDate(CalendarDate(50, 3, 10));
    settle();
    undo()->removeAllActions();
    EXPECT_EQ(picker->text(), QLocale().toString(QDate(50, 3, 10), picker->displayFormat()));
    picker->setFocus();
    // Enter on a date shown as text must not write back the nearest date the edit could hold, or
    // year 50 would be lost by passing through the field.
    QTest::keyClick(picker, Qt::Key_Enter);
    EXPECT_EQ(first->startDate(), CalendarDate(50, 3, 10));
    EXPECT_FALSE(undo()->canUndo());
}

TEST_F(DatePickerTest, AStepOrThePopUpFromAMarkerStartsAtToday)
{
    // A date far from the events' 2008 tells today apart from a date left over from the selection.
    // It is set before the picker is made.
    const ScopedClock clock(CalendarDate(2031, 7, 14, 9, 30));
    select({first, second});
    show(makePicker("startDate", BoundDatePicker::DateForm));
    ASSERT_TRUE(picker->showsMarker());
    // Four pixels from the right edge lies the arrow, not the text.
    QTest::mouseClick(picker, Qt::LeftButton, Qt::NoModifier, QPoint(picker->width() - 4, picker->height() / 2));
    const QCalendarWidget *month = picker->calendarWidget();
    ASSERT_TRUE(month->isVisible()) << "the arrow opens the month pop-up";
    EXPECT_EQ(month->yearShown(), 2031);
    EXPECT_EQ(month->monthShown(), 7);
    // The pop-up has to be gone before the picker can take the keys again.
    month->window()->close();

    picker->setFocus();
    picker->setCurrentSection(QDateTimeEdit::DaySection);
    // The first step up from the marker lands on today, the 14th, and does not count on to the
    // 15th.
    QTest::keyClick(picker, Qt::Key_Up);
    EXPECT_EQ(picker->date(), QDate(2031, 7, 14));
    EXPECT_FALSE(undo()->canUndo()) << "nothing is written while editing";
}

TEST_F(DatePickerTest, AWallClockTimeASpringForwardSkipsIsStoredAsTyped)
{
    const ScopedEnvironmentVariable zone("TZ", "Europe/Berlin");
    // Makes the C library read the zone just put in TZ.
    tzset();
    first->setStartDateAndTime(CalendarDate(2008, 3, 30, 9, 0));
    settle();
    select({first});
    show(makePicker("startTime", BoundDatePicker::TimeForm));
    // On 30 March 2008 clocks in Berlin went from 2:00 straight to 3:00, so 2:30 never occurred
    // there. The picker must hold it all the same and not move it to 3:30.
    picker->setTime(QTime(2, 30));
    EXPECT_EQ(picker->time(), QTime(2, 30));
    QTest::keyClick(picker, Qt::Key_Enter);
    // Compares the wall clock as text without a zone, since the typed hours and minutes are what
    // must be kept.
    EXPECT_EQ(first->startDateAndTime().descriptionNoTimeZone().toStdString(), CalendarDate(2008, 3, 30, 2, 30).descriptionNoTimeZone().toStdString());
    tzset();
}

namespace {

class EventTitleFieldTest : public EventControlsTest
{
protected:
    void makeField()
    {
        // The function yields true for fewer than two selected events. The tests expect Enter to
        // move on to the next field with one event and merely to give up the focus with two.
        field = new EventTitleField(bindEvents(QStringLiteral("title")),
                                    [this] { return document.selectedEvents().size() < 2; }, &window);
    }

    // Selects the old text first, so that the keys replace it and do not add to it.
    void retype(const QString &text)
    {
        field->selectAll();
        QTest::keyClicks(field, text);
    }

    EventTitleField *field = nullptr;
};

} // namespace

TEST_F(EventTitleFieldTest, KeysCommitAndMoveAsTheyShould)
{
    // The rows build on one another: the title goes from Dentist to Doctor, stays, returns to
    // Dentist and becomes Doctor again. The title typed in the Tab row is therefore a real change.
    const struct
    {
        const char *name;
        QList<ManagedObject *> selected;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        // A null string means that nothing is typed and the field keeps the title it shows.
        QString typed;
        bool writes;
        const char *focusAfter; // "after", "before", "none" or "field"
    } cases[] = {
        {"enter, one event", {first}, Qt::Key_Enter, Qt::NoModifier, QStringLiteral("Doctor"), true, "after"},
        {"enter, unchanged", {first}, Qt::Key_Enter, Qt::NoModifier, QString(), false, "after"},
        {"tab", {first}, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("Dentist"), true, "after"},
        {"shift-tab", {first}, Qt::Key_Backtab, Qt::ShiftModifier, QStringLiteral("Doctor"), true, "before"},
        {"return is a new line", {first}, Qt::Key_Return, Qt::NoModifier, QStringLiteral("Dentist"), false, "field"},
    };
    select({first});
    makeField();
    show(field);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        select(c.selected);
        field->setFocus();
        if (!c.typed.isNull())
            retype(c.typed);
        // Enter on the keypad and Return are different keys to Qt: the first commits, the second
        // belongs to the text.
        QTest::keyClick(field, c.key, c.modifiers);
        const QString focus = field->hasFocus() ? QStringLiteral("field")
                              : after->hasFocus()  ? QStringLiteral("after")
                              : before->hasFocus() ? QStringLiteral("before")
                                                   : QStringLiteral("none");
        EXPECT_EQ(focus, QLatin1String(c.focusAfter));
        EXPECT_EQ(undo()->canUndo(), c.writes);
        if (c.writes) {
            EXPECT_EQ(first->title(), c.typed);
            EXPECT_EQ(undo()->undoActionName(), localizedUndoActionName("EventEditTitleActionName"));
        }
        if (c.key == Qt::Key_Return) {
            // The new line is in the field while the event keeps its title, as the edit is still
            // open.
            EXPECT_EQ(field->toPlainText(), QStringLiteral("Dentist\n"));
        }
        settle();
    }
}

TEST_F(EventTitleFieldTest, AnEditNotYetWrittenIsTheFieldsOwnToUndo)
{
    select({first});
    makeField();
    show(field);
    EXPECT_FALSE(field->undoFieldEdit());
    retype(QStringLiteral("Doctor"));
    // One call takes back the whole retyped title, not just its last letter.
    EXPECT_TRUE(field->undoFieldEdit());
    EXPECT_EQ(field->toPlainText(), QStringLiteral("Dentist"));
    EXPECT_FALSE(field->undoFieldEdit());
    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_FALSE(undo()->canUndo()) << "nothing was written";
}

TEST_F(EventTitleFieldTest, TwoEventsOfOneTitleCommitOnEnterWithoutMovingOn)
{
    // With equal titles the two events share one value, which keeps the field open for editing.
    second->setTitle(QStringLiteral("Dentist"));
    settle();
    select({first, second});
    makeField();
    show(field);
    ASSERT_TRUE(field->isEnabled());
    retype(QStringLiteral("Check-up"));
    QTest::keyClick(field, Qt::Key_Enter);
    EXPECT_EQ(first->title(), QStringLiteral("Check-up"));
    EXPECT_EQ(second->title(), QStringLiteral("Check-up"));
    EXPECT_FALSE(field->hasFocus());
    EXPECT_FALSE(after->hasFocus()) << "no other field takes the focus";
    undo()->undo();
    EXPECT_FALSE(undo()->canUndo()) << "one step for both";

    // The selection stays as it is; the changed title alone has to turn the field from a shared
    // value to the placeholder.
    second->setTitle(QStringLiteral("Party"));
    settle();
    EXPECT_FALSE(field->isEnabled()) << "two titles: nothing to edit";
    EXPECT_EQ(field->placeholderText(), ovString(QStringLiteral("MultipleValuesPlaceholder")));
}
