/*
 * Exercises the repeat pop-up and its custom editor, and checks the recurrence rules they write,
 * mainly as iCalendar text. The fixture binds a pop-up to a selected event; pick() and
 * openEditor() work it, ruleText() reads back what the document stores, and a scripted prompter
 * answers questions about a series. Edits in the custom editor reach the event when it is saved,
 * and Cancel drops them. The choices behind the editor are also tested alone, without widgets or a
 * document. Tests that change a rule or the selection finish the event loop turn before they read
 * the pop-up again.
 */
#include "document/LayoutFixture.h"

#include "model/CalendarEvent.h"
#include "model/ICalendarDateFormatter.h"
#include "model/Recurrence.h"
#include "model/RecurrenceExpansion.h"
#include "model/RecurrenceRuleText.h"
#include "model/RecurringEvent.h"
#include "panels/CustomRecurrenceEditor.h"
#include "panels/EventRecurrenceStyle.h"
#include "panels/EventRepeatPopUp.h"
#include "panels/EventTitleField.h"
#include "panels/EventTitleTab.h"
#include "panels/BoundCheckBox.h"
#include "panels/BoundDatePicker.h"
#include "panels/PanelActiveDocumentController.h"
#include "panels/RecurrenceButtonMatrix.h"
#include "platform/bindings/BindingMarker.h"
#include "platform/prompt/ScopedPrompter.h"
#include "platform/prompt/ScriptedPrompter.h"
#include "platform/strings/LocalizedString.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

const QString Frequency = QStringLiteral("frequency");

// Lets a table row write a rule as a braced list of keys and values.
QVariantMap values(std::initializer_list<std::pair<const QString, QVariant>> pairs)
{
    return QVariantMap(pairs);
}

// The editor's pop-ups as a user picks an item: the item shows and the
// pop-up says it was chosen.
void choose(QComboBox *popUp, int value)
{
    // Items are found by the data they carry, not by their row or title. A missing value gives -1,
    // and the assertion then leaves this helper but not the test that called it.
    const int index = popUp->findData(value);
    ASSERT_GE(index, 0) << value;
    popUp->setCurrentIndex(index);
    // QComboBox emits activated for a user's choice and not for setCurrentIndex(), so it is sent
    // by hand.
    Q_EMIT popUp->activated(index);
}

void typeNumber(QSpinBox *field, int number)
{
    // Selecting the old number first makes the typed digits replace it instead of joining it. No
    // Return follows, so the entry is left as typed.
    field->selectAll();
    QTest::keyClicks(field, QString::number(number));
}

void click(QAbstractButton *button)
{
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
}

// An event on Monday 10 March 2008 selected in the document, and the repeat
// pop-up of a panel bound to it.
class EventRepeatTest : public LayoutTest
{
protected:
    // The pop-up is a child of the window and is deleted with it. The undo stack is cleared last,
    // so that making the event does not count as a step in the tests.
    EventRepeatTest()
    {
        event = newEvent(QStringLiteral("Dentist"), CalendarDate(2008, 3, 10));
        controller.setDocument(&document);
        popUp = new EventRepeatPopUp(controller, &window);
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(popUp);
        window.show();
        select({event});
        undo()->removeAllActions();
    }
    // Runs the pending events while the window, the pop-up and the controller still exist, since a
    // destructor's body runs before the members are destroyed.
    ~EventRepeatTest() override { EventLoopTurn::finish(); }

    // Finishing the turn lets the pop-up take up the new selection before the caller reads it.
    void select(const QList<ManagedObject *> &events)
    {
        document.setSelectedEvents(events);
        EventLoopTurn::finish();
    }

    // Gives the rule as iCalendar text, which is empty for an event that does not repeat. That
    // makes a whole rule comparable in one line.
    static QString ruleText(const Event &of)
    {
        return RecurrenceRuleText::iCalRepresentation(EventRecurrenceStyle::recurrenceOf(of)->rule(),
                                                      ICalendarDateFormatter());
    }

    // Takes a value of EventRecurrenceStyle, which the pop-up's items carry as data. The turn is
    // finished here, so the rule is written, or the question asked and answered, by the time this
    // returns.
    void pick(int style)
    {
        const int index = popUp->findData(style);
        popUp->setCurrentIndex(index);
        Q_EMIT popUp->activated(index);
        EventLoopTurn::finish();
    }

    // Returns null if no editor opened, which callers assert against. The pointer is good until
    // the editor is saved or cancelled; after that openEditor() has to be called again.
    CustomRecurrenceEditor *openEditor()
    {
        pick(EventRecurrenceStyle::Custom);
        return popUp->editor();
    }

    ScriptedPrompter prompter;
    // Built from the prompter and declared after it, so it is destroyed while the prompter still
    // exists.
    ScopedPrompter answers{prompter};
    CalendarEvent *event = nullptr;
    PanelActiveDocumentController controller;
    // Declared after the controller, so the window and the pop-up it owns go first.
    QWidget window;
    EventRepeatPopUp *popUp = nullptr;
};

TEST_F(EventRepeatTest, RuleReadsAsTheStyleThePopUpShows)
{
    const QString daily = QStringLiteral("daily");
    // A rule keeps its simple style as long as nothing in it changes the plain repeat. An interval
    // of 2, an end date or a count of 3 makes it Custom, while a count of 1 or an empty list of
    // week days does not.
    const struct
    {
        QVariantMap rule;
        int style;
    } cases[] = {
        {values({{Frequency, QStringLiteral("nofreq")}}), EventRecurrenceStyle::NoRepeat},
        {values({{Frequency, daily}, {QStringLiteral("interval"), 1}}), EventRecurrenceStyle::EveryDay},
        {values({{Frequency, QStringLiteral("weekly")}, {QStringLiteral("interval"), 1}}), EventRecurrenceStyle::EveryWeek},
        {values({{Frequency, QStringLiteral("monthly")}, {QStringLiteral("interval"), 1}}), EventRecurrenceStyle::EveryMonth},
        {values({{Frequency, QStringLiteral("yearly")}, {QStringLiteral("interval"), 1}}), EventRecurrenceStyle::EveryYear},
        // A rule without an interval repeats every year.
        {values({{Frequency, QStringLiteral("yearly")}}), EventRecurrenceStyle::EveryYear},
        {values({{Frequency, daily}, {QStringLiteral("interval"), 2}}), EventRecurrenceStyle::Custom},
        {values({{Frequency, daily}, {QStringLiteral("until"), QVariant::fromValue(CalendarDate(2008, 4, 1))}}),
         EventRecurrenceStyle::Custom},
        {values({{Frequency, daily}, {QStringLiteral("count"), 3}}), EventRecurrenceStyle::Custom},
        {values({{Frequency, daily}, {QStringLiteral("interval"), 1}, {QStringLiteral("count"), 1}}),
         EventRecurrenceStyle::EveryDay},
        {values({{Frequency, QStringLiteral("weekly")}, {QStringLiteral("interval"), 1}, {QStringLiteral("byday"), QVariantList{}}}),
         EventRecurrenceStyle::EveryWeek},
    };
    for (const auto &[rule, style] : cases) {
        event->setRecurrenceValues(rule);
        EventLoopTurn::finish();
        EXPECT_EQ(popUp->currentData().toInt(), style) << ruleText(*event).toStdString();
    }

    // An imported rule without INTERVAL is the plain weekly one, and reading
    // it adds no interval to what the document stores.
    const std::optional<RecurrenceRule> imported =
        RecurrenceRuleText::ruleFromICalRepresentation(QStringLiteral("RRULE:FREQ=WEEKLY"), ICalendarDateFormatter());
    ASSERT_TRUE(imported);
    EventRecurrenceStyle::recurrenceOf(*event)->setRule(*imported);
    EventLoopTurn::finish();
    EXPECT_EQ(popUp->currentData().toInt(), EventRecurrenceStyle::EveryWeek);
    EXPECT_FALSE(ruleText(*event).contains(QStringLiteral("INTERVAL"))) << ruleText(*event).toStdString();
}

TEST_F(EventRepeatTest, EachSimpleChoiceWritesOneNamedStepThatUndoes)
{
    // Indexed by the style's value, with an empty entry in the place of NoRepeat. EveryDay is thus
    // 1 and EveryYear 4, and reordering the enumeration would pair styles with the wrong texts.
    const QString expected[] = {
        QString(),
        QStringLiteral("RRULE:FREQ=DAILY;INTERVAL=1;WKST=SU"),
        QStringLiteral("RRULE:FREQ=WEEKLY;INTERVAL=1;WKST=SU"),
        QStringLiteral("RRULE:FREQ=MONTHLY;INTERVAL=1;WKST=SU"),
        QStringLiteral("RRULE:FREQ=YEARLY;INTERVAL=1;WKST=SU"),
    };
    for (int style = EventRecurrenceStyle::EveryDay; style <= EventRecurrenceStyle::EveryYear; ++style) {
        pick(style);
        EXPECT_EQ(ruleText(*event), expected[style]);
        EXPECT_EQ(popUp->currentData().toInt(), style);
        EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Edit Repeat"));
        undo()->undo();
        EventLoopTurn::finish();
        EXPECT_EQ(ruleText(*event), QString()) << style;
        // The pick made a single step, so one undo leaves nothing and the next style starts from
        // an event without a repeat.
        EXPECT_FALSE(undo()->canUndo());
        // Undo leaves the event list without a selection.
        select({event});
        EXPECT_EQ(popUp->currentData().toInt(), EventRecurrenceStyle::NoRepeat);
    }
}

TEST_F(EventRepeatTest, NoRepeatKeepsTheWeekStartAndClearsTheRest)
{
    event->setRecurrenceValues(values({{Frequency, QStringLiteral("weekly")},
                                       {QStringLiteral("interval"), 2},
                                       {QStringLiteral("weekstartday"), 1},
                                       {QStringLiteral("count"), 4}}));
    // Every second week from 10 March falls on 24 March, so the exception removes a day the rule
    // really gives.
    event->recurrence()->addExceptionDate(CalendarDate(2008, 3, 24));
    EventLoopTurn::finish();
    ASSERT_EQ(popUp->currentData().toInt(), EventRecurrenceStyle::Custom);

    pick(EventRecurrenceStyle::NoRepeat);

    const RecurrenceRule rule = event->recurrence()->rule();
    EXPECT_FALSE(rule.recurs());
    EXPECT_EQ(rule.weekstartday(), 1);
    // The interval and the count are absent afterwards, not reset to 1 or 0.
    EXPECT_EQ(rule.interval(), std::nullopt);
    EXPECT_EQ(rule.count(), std::nullopt);
    EXPECT_TRUE(rule.exceptiondates().isEmpty());
}

TEST_F(EventRepeatTest, TwoEventsWithOtherRepeatsShowNoChoiceAndTakeOneStep)
{
    CalendarEvent *other = newEvent(QStringLiteral("Party"), CalendarDate(2008, 3, 12));
    other->setRecurrenceValues(values({{Frequency, QStringLiteral("monthly")}}));
    select({event, other});
    undo()->removeAllActions();
    // Weekly, monthly or none: events that disagree give the pop-up no current item, and the style
    // behind it reports the marker for multiple values.
    EXPECT_EQ(popUp->currentIndex(), -1);
    EventRecurrenceStyle style(controller);
    EXPECT_TRUE(isBindingMarker(style.value(), BindingMarker::MultipleValues));

    pick(EventRecurrenceStyle::EveryYear);
    EXPECT_EQ(ruleText(*event), QStringLiteral("RRULE:FREQ=YEARLY;INTERVAL=1;WKST=SU"));
    EXPECT_EQ(ruleText(*other), QStringLiteral("RRULE:FREQ=YEARLY;INTERVAL=1;WKST=SU"));
    undo()->undo();
    EventLoopTurn::finish();
    EXPECT_FALSE(undo()->canUndo());
    EXPECT_EQ(ruleText(*event), QString());
    // Undo restores the rule as it was stored, still without an INTERVAL, though the yearly rule
    // in between had one.
    EXPECT_EQ(ruleText(*other), QStringLiteral("RRULE:FREQ=MONTHLY;WKST=SU"));

    // An empty selection is told apart from a mixed one: the pop-up is disabled and the marker is
    // a different one.
    select({});
    EXPECT_FALSE(popUp->isEnabled());
    EXPECT_TRUE(isBindingMarker(style.value(), BindingMarker::NoSelection));
}

TEST_F(EventRepeatTest, AnOccurrenceAsksTheSeriesQuestionFirst)
{
    event->setRecurrenceValues(values({{Frequency, QStringLiteral("weekly")}, {QStringLiteral("interval"), 1}}));
    event->setUserVerifyBeforeChanges(true);
    EventLoopTurn::finish();
    // The weekly days are 10, 17 and 24 March, so this is the third day of the series. It is found
    // by date, which does not depend on the order of the list.
    RecurringEvent *third = nullptr;
    for (RecurringEvent *occurrence : event->ovRecurringEvents())
        if (occurrence->startDate() == CalendarDate(2008, 3, 24))
            third = occurrence;
    ASSERT_NE(third, nullptr);
    select({third});

    prompter.answerAlertWithButton(QStringLiteral("Cancel"));
    pick(EventRecurrenceStyle::EveryMonth);
    ASSERT_EQ(prompter.alerts().size(), 1u);
    EXPECT_EQ(prompter.alerts()[0].messageText, QStringLiteral("You are changing the repeat of one event of a series."));
    EXPECT_EQ(ruleText(*event), QStringLiteral("RRULE:FREQ=WEEKLY;INTERVAL=1;WKST=SU"));
    // pick() had already moved the pop-up to EveryMonth, so after Cancel it has to be set back to
    // what the series does.
    EXPECT_EQ(popUp->currentData().toInt(), EventRecurrenceStyle::EveryWeek);

    prompter.answerAlertWithButton(QStringLiteral("Change"));
    pick(EventRecurrenceStyle::EveryMonth);
    // The prompter keeps earlier alerts, so the count is 2 here and not 1.
    ASSERT_EQ(prompter.alerts().size(), 2u);
    // The series ends before the occurrence; a new monthly one starts there.
    EXPECT_EQ(event->recurrence()->rule().until(), CalendarDate(2008, 3, 23));
    // Nothing hands back the new series, so the calendar's events are searched for one other than
    // the original that starts on the 24th and repeats monthly.
    bool monthlyFrom24 = false;
    for (ManagedObject *object : calendar->internal_calendarEvents())
        if (auto *series = dynamic_cast<CalendarEvent *>(object); series && series != event)
            monthlyFrom24 = monthlyFrom24 || (series->startDate() == CalendarDate(2008, 3, 24)
                            && series->recurrence()->rule().frequency() == QStringLiteral("monthly"));
    EXPECT_TRUE(monthlyFrom24);
}

// The custom editor through its widgets: what it writes, what that repeats
// on, and that the text read into a fresh event opens on the same choices.
TEST_F(EventRepeatTest, CustomEditorWritesTheRulesItShows)
{
    using Choices = CustomRecurrenceChoices;
    // A row holds the edits made in the editor, the text they must produce and the first days of
    // the repeat. The event's own day, 10 March, heads each list even where the rule does not give
    // it.
    const struct
    {
        const char *name;
        std::function<void(CustomRecurrenceEditor &)> edit;
        QString rule;
        QList<CalendarDate> firstDays;
    } cases[] = {
        {"weekly every 2 weeks on Sunday and Wednesday, 5 times",
         [](CustomRecurrenceEditor &editor) {
             choose(editor.frequencyPopUp(), Choices::Weekly);
             typeNumber(editor.intervalField(), 2);
             // The editor opens with the start's week day ticked, so this click takes Monday off
             // before Sunday and Wednesday go on. Weeks begin on Sunday here: Wednesday 12 March
             // is in the first week, the week of the 16th is skipped, and the 23rd and 26th
             // follow.
             click(editor.weekDayMatrix()->button(1));
             click(editor.weekDayMatrix()->button(0));
             click(editor.weekDayMatrix()->button(3));
             choose(editor.endPopUp(), Choices::AfterCount);
             typeNumber(editor.countField(), 5);
         },
         QStringLiteral("RRULE:FREQ=WEEKLY;INTERVAL=2;COUNT=5;BYDAY=SU,WE;WKST=SU"),
         {CalendarDate(2008, 3, 10), CalendarDate(2008, 3, 12), CalendarDate(2008, 3, 23), CalendarDate(2008, 3, 26),
          CalendarDate(2008, 4, 6)}},
        {"monthly on the 1st and 15th until a date",
         [](CustomRecurrenceEditor &editor) {
             choose(editor.frequencyPopUp(), Choices::Monthly);
             // Day 10 is ticked from the start date, so it is clicked off first.
             click(editor.monthDayMatrix()->button(10));
             click(editor.monthDayMatrix()->button(1));
             click(editor.monthDayMatrix()->button(15));
             choose(editor.endPopUp(), Choices::OnDate);
             // 1 and 15 May still fall before this end, and 1 June does not, so May closes the
             // list.
             editor.untilField()->setDate(QDate(2008, 5, 20));
         },
         QStringLiteral("RRULE:FREQ=MONTHLY;INTERVAL=1;UNTIL=20080520;BYMONTHDAY=1,15;WKST=SU"),
         {CalendarDate(2008, 3, 10), CalendarDate(2008, 3, 15), CalendarDate(2008, 4, 1), CalendarDate(2008, 4, 15),
          CalendarDate(2008, 5, 1), CalendarDate(2008, 5, 15)}},
        {"monthly on the third Tuesday",
         [](CustomRecurrenceEditor &editor) {
             choose(editor.frequencyPopUp(), Choices::Monthly);
             // Value 1 switches the page from days of the month to an ordinal and a week day.
             // Ordinal 3 with week day 2 then writes 3TU, which is 18 March, 15 April and 20 May
             // in 2008.
             choose(editor.monthModePopUp(), 1);
             choose(editor.monthOrdinalPopUp(), 3);
             choose(editor.monthWeekDayPopUp(), 2);
         },
         QStringLiteral("RRULE:FREQ=MONTHLY;INTERVAL=1;BYDAY=3TU;WKST=SU"),
         {CalendarDate(2008, 3, 10), CalendarDate(2008, 3, 18), CalendarDate(2008, 4, 15), CalendarDate(2008, 5, 20)}},
        {"yearly in March and June on the second Sunday",
         [](CustomRecurrenceEditor &editor) {
             choose(editor.frequencyPopUp(), Choices::Yearly);
             // March is already ticked as the start's month, so clicking June alone gives
             // BYMONTH=3,6. The second Sunday of March is the 9th, a day before the start, and the
             // first repeat is therefore 8 June.
             click(editor.monthMatrix()->button(6));
             click(editor.yearNumberedDayBox());
             choose(editor.yearOrdinalPopUp(), 2);
             choose(editor.yearTargetPopUp(), 0);
         },
         QStringLiteral("RRULE:FREQ=YEARLY;INTERVAL=1;BYDAY=2SU;BYMONTH=3,6;WKST=SU"),
         {CalendarDate(2008, 3, 10), CalendarDate(2008, 6, 8)}},
        {"yearly on day 100 of the year",
         [](CustomRecurrenceEditor &editor) {
             choose(editor.frequencyPopUp(), Choices::Yearly);
             click(editor.yearNumberedDayBox());
             choose(editor.yearTargetPopUp(), Choices::DayNumberTarget);
             // Counting within the year leaves the months out of the rule. 2008 is a leap year
             // with 91 days up to the end of March, which makes day 100 the 9th of April.
             choose(editor.yearStylePopUp(), Choices::WithinYear);
             typeNumber(editor.yearDayNumberField(), 100);
         },
         QStringLiteral("RRULE:FREQ=YEARLY;INTERVAL=1;BYYEARDAY=100;WKST=SU"),
         {CalendarDate(2008, 3, 10), CalendarDate(2008, 4, 9)}},
        {"daily with no end",
         [](CustomRecurrenceEditor &editor) { choose(editor.frequencyPopUp(), Choices::Daily); },
         QStringLiteral("RRULE:FREQ=DAILY;INTERVAL=1;WKST=SU"),
         {CalendarDate(2008, 3, 10), CalendarDate(2008, 3, 11), CalendarDate(2008, 3, 12)}},
    };
    for (const auto &[name, edit, rule, firstDays] : cases) {
        SCOPED_TRACE(name);
        // Clearing the rule makes the editor open on the defaults taken from the start date;
        // otherwise a row would begin with the ticks saved by the row before it.
        event->setRecurrenceValues(values({{Frequency, QStringLiteral("nofreq")}}));
        undo()->removeAllActions();
        CustomRecurrenceEditor *editor = openEditor();
        ASSERT_NE(editor, nullptr);
        EXPECT_TRUE(editor->isVisible());
        EXPECT_TRUE(editor->notice()->isHidden());
        edit(*editor);
        // Copied before Save, because the editor is gone once the turn after it has finished.
        const CustomRecurrenceChoices saved = editor->choices();
        EXPECT_EQ(saved.until.secondOfDay(), 0);
        click(editor->saveButton());
        EventLoopTurn::finish();
        EXPECT_EQ(popUp->editor(), nullptr);
        EXPECT_EQ(ruleText(*event).toStdString(), rule.toStdString());
        EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Edit Repeat"));

        // The document's own occurrences are gathered here and sorted, so the check does not rest
        // on the order in which they are kept.
        QList<CalendarDate> days = {event->startDate()};
        for (const RecurringEvent *occurrence : event->ovRecurringEvents())
            days.append(occurrence->startDate());
        std::sort(days.begin(), days.end());
        // Just the beginning is compared, which lets a daily rule without an end be described by
        // three days.
        EXPECT_EQ(days.mid(0, firstDays.size()), firstDays);
        // A second route to the same days: the stored rule is expanded directly over the
        // calendar's range, independently of the occurrences the document made.
        const auto expanded = RecurrenceExpansion::recurrenceDates(event->recurrence()->rule(), event->startDate(),
                                                                   calendar->startDate(), calendar->endDate());
        ASSERT_TRUE(expanded.dates);
        // The event itself stands first, whether or not the rule gives its day.
        QList<CalendarDate> expandedDays = *expanded.dates;
        if (!expandedDays.contains(event->startDate()))
            expandedDays.prepend(event->startDate());
        EXPECT_EQ(expandedDays.mid(0, firstDays.size()), firstDays);

        // The new event has the same start, because the editor fills what a rule leaves open from
        // the start date; another day would give other choices.
        CalendarEvent *fresh = newEvent(QStringLiteral("Fresh"), event->startDate());
        fresh->recurrence()->setRule(*RecurrenceRuleText::ruleFromICalRepresentation(rule, ICalendarDateFormatter()));
        select({fresh});
        // Opened for the fresh event; the editor of the first half of this row no longer exists.
        CustomRecurrenceEditor *again = openEditor();
        ASSERT_NE(again, nullptr);
        EXPECT_TRUE(again->notice()->isHidden());
        const CustomRecurrenceChoices reopened = again->choices();
        EXPECT_TRUE(reopened == saved);
        click(again->cancelButton());
        EventLoopTurn::finish();
        // The next row edits the fixture's event again, so it has to be selected before
        // openEditor() is called.
        select({event});
    }
}

TEST_F(EventRepeatTest, CancelPutsThePopUpAndTheRuleBack)
{
    pick(EventRecurrenceStyle::EveryMonth);
    undo()->removeAllActions();
    CustomRecurrenceEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(popUp->currentData().toInt(), EventRecurrenceStyle::Custom);
    // This edit stays in the editor. The rule must still be monthly after Cancel, and no step may
    // be recorded for it.
    choose(editor->frequencyPopUp(), CustomRecurrenceChoices::Daily);
    click(editor->cancelButton());
    EventLoopTurn::finish();
    EXPECT_EQ(popUp->currentData().toInt(), EventRecurrenceStyle::EveryMonth);
    EXPECT_EQ(ruleText(*event), QStringLiteral("RRULE:FREQ=MONTHLY;INTERVAL=1;WKST=SU"));
    EXPECT_FALSE(undo()->canUndo());
}

TEST_F(EventRepeatTest, EndOnCustomOpensTheEditorAgain)
{
    event->setRecurrenceValues(values({{Frequency, QStringLiteral("daily")}, {QStringLiteral("interval"), 2}}));
    EventLoopTurn::finish();
    ASSERT_EQ(popUp->currentData().toInt(), EventRecurrenceStyle::Custom);
    ASSERT_EQ(popUp->editor(), nullptr);
    popUp->setFocus();
    // Custom is already the current item, so the key changes no index. The editor has to open all
    // the same, or a user could not get back to it with the keyboard.
    QTest::keyClick(popUp, Qt::Key_End);
    EXPECT_NE(popUp->editor(), nullptr);
}

// Tab and Enter in the title field go on to the start, not past the dates.
TEST_F(EventRepeatTest, TheTitleTabsKeysGoFromTheTitleToTheDates)
{
    QWidget tabWindow;
    auto *tab = new EventTitleTab(controller, &tabWindow);
    (new QVBoxLayout(&tabWindow))->addWidget(tab);
    tabWindow.show();
    tabWindow.activateWindow();
    // A widget has keyboard focus only in the active window, so without this wait hasFocus() would
    // fail for reasons unrelated to the tab order.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&tabWindow));
    EventLoopTurn::finish();
    // Key_Enter is the key on the number pad; the main one is Key_Return in Qt.
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Enter}) {
        tab->titleField()->setFocus();
        QTest::keyClick(tab->titleField(), key);
        EXPECT_TRUE(tab->startDatePicker()->hasFocus()) << key;
    }
}

TEST_F(EventRepeatTest, ARuleTheEditorCannotShowOpensWithANoticeAndCancelKeepsIt)
{
    // The editor offers one ordinal with one week day, and daily to yearly frequencies. A set
    // position, a week number, two ordinals at once and an hourly rule all go beyond that.
    const QString rules[] = {
        QStringLiteral("RRULE:FREQ=MONTHLY;BYDAY=TU;BYSETPOS=-1;WKST=SU"),
        QStringLiteral("RRULE:FREQ=YEARLY;BYWEEKNO=20;WKST=SU"),
        QStringLiteral("RRULE:FREQ=MONTHLY;BYDAY=1MO,3FR;WKST=SU"),
        QStringLiteral("RRULE:FREQ=HOURLY;WKST=SU"),
    };
    for (const QString &text : rules) {
        SCOPED_TRACE(text.toStdString());
        event->recurrence()->setRule(*RecurrenceRuleText::ruleFromICalRepresentation(text, ICalendarDateFormatter()));
        EventLoopTurn::finish();
        CustomRecurrenceEditor *editor = openEditor();
        ASSERT_NE(editor, nullptr);
        // isHidden() reports whether the notice itself was hidden, whatever the state of the
        // windows around it.
        EXPECT_FALSE(editor->notice()->isHidden());
        click(editor->cancelButton());
        EventLoopTurn::finish();
        // The text has to come back unchanged, including the parts the editor had no widget for.
        EXPECT_EQ(ruleText(*event), text);
    }
}

TEST_F(EventRepeatTest, EditorRefusesOutOfRangeNumbersAndEarlyEndsAndCommitsTypedNumbers)
{
    CustomRecurrenceEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    typeNumber(editor->intervalField(), 1500);
    // Makes the spin box turn its text into a value now, since nothing has confirmed the entry.
    // The check is on the upper bound alone, because how many of the four digits the field accepts
    // does not matter.
    editor->intervalField()->interpretText();
    EXPECT_LE(editor->intervalField()->value(), 999);
    editor->untilField()->setDate(QDate(2008, 3, 1));
    // An end before the event's own day is moved up to that day, 10 March.
    EXPECT_EQ(editor->untilField()->date(), QDate(2008, 3, 10));

    // Typed and not yet confirmed: Save takes it.
    choose(editor->endPopUp(), CustomRecurrenceChoices::AfterCount);
    // Without keyboard tracking the spin box does not report a value while digits are typed, so
    // the 7 is still mere text when Save is clicked.
    editor->countField()->setKeyboardTracking(false);
    typeNumber(editor->countField(), 7);
    click(editor->saveButton());
    EventLoopTurn::finish();
    EXPECT_EQ(event->recurrence()->rule().count(), 7);
}

// The count reads as a number followed by "time(s)" while it is typed, and
// the word goes with the field when the end changes.
TEST_F(EventRepeatTest, TheCountReadsAsANumberAndItsUnitWhileTyped)
{
    CustomRecurrenceEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    const QString times = ovString(QStringLiteral("CustomRepeatTimes"));
    // isVisibleTo() asks whether the label is shown within the editor, which also notices a hidden
    // parent between the two.
    const auto unitShown = [editor, &times] {
        const QList<QLabel *> labels = editor->findChildren<QLabel *>();
        return std::any_of(labels.cbegin(), labels.cend(),
                           [editor, &times](const QLabel *label) { return label->text() == times && label->isVisibleTo(editor); });
    };
    choose(editor->endPopUp(), CustomRecurrenceChoices::AfterCount);
    // One digit and then two. The field's text must be the bare number, since a suffix would be
    // part of text(); the unit therefore has to be a label of its own.
    for (const int count : {6, 12}) {
        typeNumber(editor->countField(), count);
        EXPECT_EQ(editor->countField()->text(), QString::number(count));
        EXPECT_TRUE(unitShown());
    }
    choose(editor->endPopUp(), CustomRecurrenceChoices::Never);
    EXPECT_FALSE(unitShown());
    click(editor->cancelButton());
}

TEST_F(EventRepeatTest, EditorSitsUnderThePopUpOnItsScreenAndFollowsThePageHeight)
{
    CustomRecurrenceEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(editor->windowModality(), Qt::WindowModal);
    const QRect screen = popUp->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(editor->frameGeometry()));
    // The bound is the pop-up's top edge, so an editor that overlaps the pop-up still passes.
    EXPECT_GE(editor->y(), popUp->mapToGlobal(QPoint(0, 0)).y());

    // The pages are visited as daily, monthly, weekly, so the editor must both grow and shrink
    // again. One that merely grew would still have the monthly height at the end.
    choose(editor->frequencyPopUp(), CustomRecurrenceChoices::Daily);
    const int dailyHeight = editor->height();
    choose(editor->frequencyPopUp(), CustomRecurrenceChoices::Monthly);
    const int monthlyHeight = editor->height();
    choose(editor->frequencyPopUp(), CustomRecurrenceChoices::Weekly);
    EXPECT_LT(dailyHeight, editor->height());
    EXPECT_LT(editor->height(), monthlyHeight);
    click(editor->cancelButton());
}

// The choices alone: the mended Sunday, no leak between edits, plain lists.
TEST(CustomRecurrenceChoices, BuildsTheValuesAsTheEditorShowsThem)
{
    const CalendarDate monday(2008, 3, 10);
    RecurrenceRule weekly;
    weekly.setFrequency(QStringLiteral("weekly"));
    CustomRecurrenceChoices choices = CustomRecurrenceChoices::fromRule(weekly, monday, monday);
    // The rule names no week day, so the choice comes from the start: 10 March 2008 is a Monday,
    // which is 1 when Sunday is 0.
    EXPECT_EQ(choices.weekDays, QList<int>{1});
    // Only the start's day on a plain rule writes no list; Sunday reads back.
    EXPECT_FALSE(choices.recurrenceValues({}, monday).contains(QStringLiteral("byday")));
    // Sunday's number is 0, so code that took zero for "nothing chosen" would lose the day. The
    // pair read back is week day 0 with ordinal 0, meaning no ordinal.
    choices.weekDays = {0};
    EXPECT_EQ(recurrenceRuleFromValues(choices.recurrenceValues({}, monday)).byday(),
              (QList<RecurrenceByday>{{0, 0}}));
    // The same Monday that wrote no list at an interval of 1 is written out here, because with an
    // interval of 2 the rule is no longer the plain one.
    choices.weekDays = {1};
    choices.interval = 2;
    EXPECT_EQ(recurrenceRuleFromValues(choices.recurrenceValues({}, monday)).byday(),
              (QList<RecurrenceByday>{{1, 0}}));

    RecurrenceRule monthly;
    monthly.setFrequency(QStringLiteral("monthly"));
    // Ordinals are held between -4 and 4 without zero: 7 becomes 4, -9 becomes -4, 0 becomes 1,
    // and -2 is in range and stays.
    for (const auto &[ordinal, shown] : {std::pair{7, 4}, {0, 1}, {-9, -4}, {-2, -2}}) {
        monthly.setByday({{2, ordinal}});
        EXPECT_EQ(CustomRecurrenceChoices::fromRule(monthly, monday, monday).monthOffsetAmount, shown) << ordinal;
    }

    // A monthly or yearly rule with nothing ticked is the plain rule on the start.
    CustomRecurrenceChoices empty = CustomRecurrenceChoices::fromRule(monthly, monday, monday);
    // The rule still carries the week day from the loop above, which would select the ordinal
    // mode. Turning that off brings the empty list of days into play.
    empty.monthByOffset = false;
    empty.monthDays.clear();
    EXPECT_EQ(recurrenceRuleFromValues(empty.recurrenceValues({}, monday)).bymonthday(), QList<int>{});
    empty.frequency = CustomRecurrenceChoices::Yearly;
    empty.months.clear();
    EXPECT_EQ(recurrenceRuleFromValues(empty.recurrenceValues({}, monday)).bymonth(), QList<int>{});
    // A numbered day needs a month to be counted in, so with none ticked the start's month is
    // used: March, 3. Without the numbered day, the check above expects no month at all.
    empty.yearOnNumberedDay = true;
    EXPECT_EQ(recurrenceRuleFromValues(empty.recurrenceValues({}, monday)).bymonth(), QList<int>{3});

    // Counted in the year: an earlier edit's style does not carry into the next.
    RecurrenceRule yearDay;
    yearDay.setFrequency(QStringLiteral("yearly"));
    yearDay.setByyearday({100});
    EXPECT_EQ(CustomRecurrenceChoices::fromRule(yearDay, monday, monday).yearOffsetStyle,
              CustomRecurrenceChoices::WithinYear);
    RecurrenceRule yearly;
    yearly.setFrequency(QStringLiteral("yearly"));
    yearly.setInterval(2);
    // This rule has no day of the year, so the style is back at its default although the call
    // before it gave WithinYear.
    EXPECT_EQ(CustomRecurrenceChoices::fromRule(yearly, monday, monday).yearOffsetStyle,
              CustomRecurrenceChoices::WithinChosenMonths);
}

} // namespace

// A rule another program wrote, or a split left, ends without naming the
// start's week day, day of the month or month, which the editor writes for
// a rule that ends: it shows all of it, and its Save keeps the days.
TEST_F(EventRepeatTest, ARuleThatEndsWithoutTheStartsDayOpensWithoutANoticeAndSaveKeepsItsDays)
{
    // Each rule ends, by count or by date, and names no week day, day of the month or month of its
    // own.
    const QString rules[] = {
        QStringLiteral("RRULE:FREQ=WEEKLY;COUNT=10;WKST=SU"),
        QStringLiteral("RRULE:FREQ=MONTHLY;INTERVAL=2;UNTIL=20081231;WKST=SU"),
        QStringLiteral("RRULE:FREQ=YEARLY;COUNT=3;WKST=SU"),
    };
    for (const QString &text : rules) {
        SCOPED_TRACE(text.toStdString());
        event->recurrence()->setRule(*RecurrenceRuleText::ruleFromICalRepresentation(text, ICalendarDateFormatter()));
        EventLoopTurn::finish();
        // Over years, beyond the calendar's one.
        const auto days = [this] {
            // Reads the event's rule afresh at each call, so the same lambda serves before and
            // after Save. Three yearly repeats fall in 2008, 2009 and 2010, which a range of one
            // year would cut to the first.
            return RecurrenceExpansion::recurrenceDates(event->recurrence()->rule(), event->startDate(),
                                                        event->startDate(), CalendarDate(2012, 12, 31))
                .dates;
        };
        const auto before = days();
        // Two missing or empty results would compare equal below and prove nothing.
        ASSERT_TRUE(before && !before->isEmpty());
        CustomRecurrenceEditor *editor = openEditor();
        ASSERT_NE(editor, nullptr);
        EXPECT_TRUE(editor->notice()->isHidden());
        click(editor->saveButton());
        EventLoopTurn::finish();
        const auto after = days();
        // Days are compared and not the rule's text, because Save may write out the start's day,
        // which the original left unsaid.
        EXPECT_EQ(after, before);
    }
}
