/*
 * Drives the application with its panels inside a test process and checks that what a panel shows
 * and edits belongs to the document window in front. Each test makes an ApplicationPanels from the
 * fixture's delegate before launch(), since the registry does not exist until launching has
 * finished, and calls terminate() while that object is still alive. In between, windows are
 * activated, commands go through menus or a window's router, and synthesized keys and clicks go to
 * panel fields and the page. The panels' state lives in user settings, which the fixture and some
 * tests hold in scoped guards.
 */
#include "ShellFixture.h"

#include "GridPages.h"

#include "app/ApplicationMenus.h"
#include "app/services/AboutBox.h"
#include "app/ApplicationPanels.h"
#include "panels/preferences/PreferencesWindow.h"
#include "platform/commands/CommandRouter.h"
#include "platform/undo/UndoManager.h"
#include "elements/tokens/PanelServices.h"
#include "panels/Panel.h"
#include "panels/PanelRegistry.h"
#include "panels/PanelWindow.h"
#include "document/commands/ElementCreation.h"
#include "elements/items/DisplayItem.h"
#include "model/Calendar.h"
#include "model/Event.h"
#include "panels/CalendarDurationTab.h"
#include "panels/BoundDatePicker.h"
#include "panels/BoundTextField.h"
#include "panels/ElementLayoutPagesTab.h"
#include "panels/ElementSizeTab.h"
#include "panels/EventTitleField.h"
#include "panels/EventTitleTab.h"
#include "panels/GridPartPopUp.h"
#include "panels/GridPartTarget.h"
#include "document/CalendarLayout.h"
#include "editing/CalendarView.h"
#include "editing/OVScrollView.h"
#include "grids/CellGrid.h"
#include "grids/EditedGridPart.h"
#include "grids/GridDayShapes.h"
#include "model/DisplayStyle.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTreeWidget>
#include <QTest>

#include <functional>

namespace {

const QString VisibleInspectors = QStringLiteral("visibleInspectors");

// Activation is answered by the window system later, so this waits for it and then finishes an
// event loop turn, letting the panels follow before the caller looks at them. A failed ASSERT_TRUE
// leaves this helper but not the calling test, which goes on with the failure recorded.
void activate(CalendarWindow &window)
{
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EventLoopTurn::finish();
}

// Finds an item by its command and not by its text, because the text of a toggle changes with its
// state. The search covers the items directly in each menu of the menu bar, not those of submenus,
// and gives null when none carries the command.
QAction *windowMenuItem(CalendarWindow &window, const QString &command)
{
    for (QAction *menuItem : window.menuBar()->actions()) {
        if (!menuItem->menu())
            continue;
        // No menu is opened on screen here, so the signal is sent by hand to let the menu bring
        // its items up to date. Without it a title read after a state change could still be the
        // old one.
        Q_EMIT menuItem->menu()->aboutToShow();
        for (QAction *action : menuItem->menu()->actions())
            if (ApplicationMenus::commandOf(*action) == command)
                return action;
    }
    return nullptr;
}

// The panels keep their states in the settings: the user's stay as they were.
class ApplicationPanelsTest : public ShellTest
{
protected:
    // As members these outlive the panels, which are locals of the test body, so settings written
    // while quitting are covered as well.
    const ScopedUserSetting keptVisible{VisibleInspectors};
    const ScopedUserSetting keptStates{QStringLiteral("inspectorStates")};
    const ScopedUserSetting keptShown{OVShowInspector};
    const ScopedUserSetting keptLast{QStringLiteral("lastInspector")};
};

} // namespace

TEST_F(ApplicationPanelsTest, PanelsMadeAtLaunchServeTheActiveDocumentWindowAndGoAtQuit)
{
    // Set before launch(), because the registry and its first panel are made there.
    UserSettings::standard().setBool(true, OVShowInspector);
    ApplicationPanels panels(*delegate);
    EXPECT_FALSE(panels.registry()) << "nothing before launching has finished";
    launch({packagePath(QStringLiteral("Year")), packagePath(QStringLiteral("Other"))});
    ASSERT_TRUE(panels.registry());
    EXPECT_TRUE(PanelServices::current()) << "the lower layers reach the panels";
    ASSERT_EQ(panels.registry()->panels().size(), 1);
    Panel &panel = *panels.registry()->panels().front();
    EXPECT_EQ(panel.name(), QStringLiteral("Inspector 1"));

    const QList<CalendarWindow *> open = windows();
    ASSERT_EQ(open.size(), 2);
    // The first window comes round twice, so the panel has to return to a document it served
    // before and not just move on to a new one.
    for (CalendarWindow *window : {open.at(0), open.at(1), open.at(0)}) {
        activate(*window);
        EXPECT_EQ(panels.registry()->activeDocument(), &window->document());
        EXPECT_EQ(panel.activeDocument(), &window->document());
    }

    // Hidden, the panel keeps its document, but never one that goes away.
    QAction *toggle = windowMenuItem(*open.at(0), QStringLiteral("toggleInspector:"));
    ASSERT_TRUE(toggle);
    // The ampersand marks the menu mnemonic and is taken out before comparing with the plain
    // localized text.
    EXPECT_EQ(toggle->text().remove(QLatin1Char('&')), ovString(QStringLiteral("HideInspector")));
    toggle->trigger();
    EXPECT_FALSE(UserSettings::standard().boolForKey(OVShowInspector));
    // The item is looked up again, and not read through the old pointer, because the lookup is
    // what sends aboutToShow and so refreshes the title.
    EXPECT_EQ(windowMenuItem(*open.at(0), QStringLiteral("toggleInspector:"))->text().remove(QLatin1Char('&')),
              ovString(QStringLiteral("ShowInspector")));
    // Gives the hidden panel the document that is about to close. The null expected after closing
    // then shows that the panel let go of it, not that it had none.
    panel.setActiveDocument(&open.at(0)->document());
    open.at(0)->closeWithoutAsking();
    EXPECT_EQ(panel.activeDocument(), nullptr);
    // The registry moves on to the remaining window even though its hidden panel now has no
    // document.
    EXPECT_EQ(panels.registry()->activeDocument(), &open.at(1)->document()) << "the window left in front";

    // The menu adds a second panel; quitting stores both as open.
    ASSERT_TRUE(open.at(1)->router().perform(QStringLiteral("newInspector:")));
    // The toggle above hid the first panel, so a count of two means it is visible again beside the
    // new one.
    EXPECT_EQ(panels.registry()->visiblePanelCount(), 2);
    // Quitting both stores the state and takes the registry down, so the stored list is read from
    // the settings afterwards and no longer from the panels.
    delegate->terminate();
    EXPECT_FALSE(panels.registry());
    EXPECT_FALSE(PanelServices::current());
    EXPECT_EQ(UserSettings::standard().arrayForKey(VisibleInspectors).size(), 2);
}

TEST_F(ApplicationPanelsTest, TheMenusReachThePanesThePanelSettingsAndThePreferences)
{
    // These settings are touched by this test alone, so they are guarded here and not in the
    // fixture.
    const ScopedUserSetting keptHelp{OVShowInspectorHelp};
    const ScopedUserSetting keptPane{QStringLiteral("SelectedPreferencesPane")};
    const ScopedUserSetting keptPlace{QStringLiteral("Preferences Window Location")};
    ApplicationPanels panels(*delegate);
    launch({packagePath(QStringLiteral("Year"))});
    CalendarWindow &window = *windows().front();
    activate(window);
    const CommandRouter &router = window.router();

    // The part after the colon is the command's argument: 3 selects the grid pane, and one step
    // further from there is the day pane.
    ASSERT_TRUE(router.perform(QStringLiteral("switchToInspectorPane:3")));
    Panel *front = panels.registry()->frontPanel();
    ASSERT_TRUE(front);
    EXPECT_EQ(front->pane(), GridInspectorPane);
    ASSERT_TRUE(router.perform(QStringLiteral("switchToNextInspectorPane:")));
    EXPECT_EQ(front->pane(), DayInspectorPane);

    // Starts from a known value so that the direction of the toggle is fixed. The title names what
    // the command will do next: with help shown it reads as hiding, and after the toggle as
    // showing.
    UserSettings::standard().setBool(true, OVShowInspectorHelp);
    EXPECT_EQ(router.validate(QStringLiteral("toggleInspectorHelp:")).title, ovString(QStringLiteral("HideInspectorHelp")));
    ASSERT_TRUE(router.perform(QStringLiteral("toggleInspectorHelp:")));
    EXPECT_FALSE(UserSettings::standard().boolForKey(OVShowInspectorHelp));
    EXPECT_EQ(router.validate(QStringLiteral("toggleInspectorHelp:")).title, ovString(QStringLiteral("ShowInspectorHelp")));
    // The setting is left at whatever value it has, since the check mark must agree with it either
    // way.
    EXPECT_EQ(router.validate(QStringLiteral("toggleInspectorAutoSwitch:")).checked,
              UserSettings::standard().boolForKey(OVAutoSwitchInspector));

    // Searched without sending aboutToShow, unlike windowMenuItem(), so the item and its shortcut
    // must be in place before any menu has been opened.
    QAction *preferences = nullptr;
    for (QAction *menu : window.menuBar()->actions())
        for (QAction *item : menu->menu()->actions())
            if (ApplicationMenus::commandOf(*item) == QStringLiteral("openPreferences:"))
                preferences = item;
    ASSERT_TRUE(preferences);
    EXPECT_EQ(preferences->shortcut(), QKeySequence(QStringLiteral("Ctrl+,")));
    preferences->trigger();
    EXPECT_TRUE(panels.preferences().isVisible());
    delegate->terminate();
}

// A panel has no menus: the document keys its fields leave unused are the
// front document's, and a field keeps the keys it uses itself.
TEST_F(ApplicationPanelsTest, KeysAPanelLeavesUnusedReachTheFrontDocument)
{
    UserSettings::standard().setBool(true, OVShowInspector);
    ApplicationPanels panels(*delegate);
    launch({packagePath(QStringLiteral("Year"))});
    CalendarWindow &window = *windows().front();
    activate(window);
    ASSERT_EQ(panels.registry()->panels().size(), 1);
    QWidget &panel = *panels.registry()->panels().front()->window();
    // Leaves the document both edited and undoable, which the undo and save checks need. It is
    // called again before the save because the undo has taken the first event back.
    const auto edit = [&window] {
        window.document().newCalendarEventForDate(CalendarDate(2008, 5, 6), QStringLiteral("Harvest"), MoreToCome::Yes,
                                                  {});
        EventLoopTurn::finish();
    };
    // The focus goes to the panel's window itself, so no field gets the chance to use the key
    // first. The wait matters because focus takes effect in the active window.
    const auto focusPanel = [&panel] {
        panel.show();
        panel.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
        panel.setFocus();
    };

    edit();
    focusPanel();
    QTest::keySequence(&panel, QKeySequence::Undo);
    // The new event was the one step on the stack, so an empty stack means the key reached the
    // document.
    EXPECT_FALSE(window.document().undoManager()->canUndo()) << "undone from the panel";

    edit();
    focusPanel();
    // The document was opened from a package and so already has a place to be saved, which lets
    // the key finish without a question about the name.
    QTest::keySequence(&panel, QKeySequence::Save);
    EXPECT_FALSE(window.document().isDocumentEdited()) << "saved from the panel";

    // The panel owns the field as its parent. A plain QLineEdit has its own undo, which is the
    // case where the key must not travel on to the document.
    auto &field = *new QLineEdit(&panel);
    field.show();
    field.setFocus();
    QTest::keyClicks(&field, QStringLiteral("typed"));
    // The second event is still undoable after the save. Without a step left here, the final check
    // could not tell whether the field's undo had also reached the document.
    ASSERT_TRUE(window.document().undoManager()->canUndo());
    // One undo empties the field because QLineEdit joins characters typed in a row into a single
    // step.
    QTest::keySequence(&field, QKeySequence::Undo);
    EXPECT_TRUE(field.text().isEmpty());
    EXPECT_TRUE(window.document().undoManager()->canUndo()) << "the field's own undo is not the document's";
    delegate->terminate();
}

// A value typed into a panel and not yet committed belongs to the document
// the panel served while it was typed: activating another document's window
// commits it there first, as that document's own named step, and leaves the
// other document alone.
TEST_F(ApplicationPanelsTest, AnEditLeftInAPanelLandsInItsOwnDocumentWhenAnotherWindowComesForward)
{
    UserSettings::standard().setBool(true, OVShowInspector);
    ApplicationPanels panels(*delegate);
    launch({packagePath(QStringLiteral("Year")), packagePath(QStringLiteral("Other"))});
    const QList<CalendarWindow *> open = windows();
    ASSERT_EQ(open.size(), 2);
    CalendarWindow &typedFor = *open.at(0);
    CalendarWindow &other = *open.at(1);
    // Both documents get a selected note and a selected event, so each field has something to edit
    // in either one and the same reading works on both.
    for (CalendarWindow *window : open) {
        CalendarDocument &document = window->document();
        DisplayItem *element = document.elementCreation().addDisplayItemOfType(ElementType::Note);
        ASSERT_TRUE(element);
        element->setWidth(100);
        document.setSelectedDisplayItems({element});
        document.setSelectedEvents({document.calendar()->allEvents().first()});
        EventLoopTurn::finish();
        // The setup itself is undoable. Its steps are dropped after the event loop turn, so that a
        // step found later must come from a panel field.
        document.undoManager()->removeAllActions();
    }
    // One kind of field: the pane and tab it is on, how to find it, how to leave an uncommitted
    // value in it, and how to read what it edits from the model. The value reader takes the
    // document as an argument because it is applied to the one typed for and to the other one. The
    // action name is a key into the localized undo names, not the text shown.
    struct Case
    {
        const char *what;
        int pane;
        int tab;
        std::function<QWidget *(Panel &)> field;
        std::function<void(QWidget &)> type;
        std::function<QString(CalendarDocument &)> value;
        const char *actionName;
    };
    // This reading and the title's go through the first selected item, so they need both documents
    // to keep their selections.
    const auto width = [](CalendarDocument &document) {
        return QString::number(document.selectedDisplayItems().first()->width());
    };
    const auto title = [](CalendarDocument &document) {
        return dynamic_cast<Event *>(document.selectedEvents().first())->title();
    };
    // Reads the calendar itself and needs no selection, so it still works once the date change has
    // moved the page.
    const auto startDate = [](CalendarDocument &document) {
        return document.calendar()->startDate().descriptionDateOnly();
    };
    const Case cases[] = {
        {"a text field", ElementInspectorPane, 1, [](Panel &panel) { return panel.elementSizeTab()->widthField(); },
         [](QWidget &field) {
             // Selecting the old text makes the typing replace it. No Return follows, which is
             // what leaves the value uncommitted: the model keeps the width of 100 while the field
             // already reads 250 pt.
             QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
             QTest::keyClicks(&field, QStringLiteral("250 pt"));
         },
         width, "DisplayItemWidthActionName"},
        {"the event title field", EventInspectorPane, 0,
         [](Panel &panel) { return panel.eventTitleTab()->titleField(); },
         [](QWidget &field) {
             QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
             QTest::keyClicks(&field, QStringLiteral("Swim"));
         },
         title, "EventEditTitleActionName"},
        // Last: the page shown then is another year's, where the element is
        // no longer selected.
        {"a date picker stepped with the arrow key", CalendarInspectorPane, 0,
         [](Panel &panel) { return panel.calendarDurationTab()->startDatePicker(); },
         [](QWidget &field) {
             // The year a year back: a whole month, as the calendar keeps it.
             QTest::keyClick(&field, Qt::Key_End);
             QTest::keyClick(&field, Qt::Key_Down);
         },
         startDate, "CalendarChangeStartDateActionName"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The round before ended with the other window in front, so the panel is first brought
        // back to the document that will be typed for.
        activate(typedFor);
        Panel *panel = panels.registry()->goToPaneTab(c.pane, c.tab, true);
        ASSERT_TRUE(panel);
        ASSERT_EQ(panel->activeDocument(), &typedFor.document());
        const QString typedForBefore = c.value(typedFor.document());
        const QString otherBefore = c.value(other.document());
        QWidget *field = c.field(*panel);
        ASSERT_TRUE(field);
        QApplication::processEvents();
        // A widget reports focus while its window is the active one, so the panel comes forward
        // before the field is focused. The panel goes on serving the document of the window it
        // came in front of.
        panel->window()->activateWindow();
        QTRY_VERIFY(QApplication::activeWindow() == panel->window());
        field->setFocus();
        ASSERT_TRUE(field->hasFocus());
        c.type(*field);
        // Shows that the edit is still pending. If the field had committed while typing, the
        // checks after the window change would pass without testing anything.
        ASSERT_EQ(c.value(typedFor.document()), typedForBefore) << "not committed yet";

        // Two things happen here and their order counts: the pending value is committed while the
        // panel still serves the first document, and then the panel turns to the other. The other
        // way round, the value would land in the wrong document.
        activate(other);
        EXPECT_EQ(panel->activeDocument(), &other.document());
        EXPECT_NE(c.value(typedFor.document()), typedForBefore) << "committed where it was typed";
        EXPECT_EQ(c.value(other.document()), otherBefore);
        // An equal value is not enough, since a commit that wrote the same value could still leave
        // a step on the other document's stack.
        EXPECT_FALSE(other.document().undoManager()->canUndo());
        ASSERT_TRUE(typedFor.document().undoManager()->canUndo());
        EXPECT_EQ(typedFor.document().undoManager()->undoActionName(),
                  localizedString(QString::fromLatin1(c.actionName), QStringLiteral("UndoActionStrings")));
        // A single undo has to bring back the value from before the typing, which it would not do
        // if the commit had been split into several steps.
        typedFor.document().undoManager()->undo();
        EXPECT_EQ(c.value(typedFor.document()), typedForBefore) << "one step";
        // Clears the stack so that a step found in the next case can come from that case's field
        // alone.
        typedFor.document().undoManager()->removeAllActions();
    }
    // The notes added at the start were not saved, so the windows are closed without the question
    // before quitting.
    for (CalendarWindow *window : open)
        window->closeWithoutAsking();
    delegate->terminate();
}

// The panels serve the front document window whatever window has the
// keyboard: the About window in front leaves the Pages tab showing the
// pages of that document's selection, and when that document's window
// closes meanwhile, the next document window's.
TEST_F(ApplicationPanelsTest, ThePagesTabFollowsTheFrontDocumentsSelectionWhileAnotherWindowIsActive)
{
    const ScopedUserSetting keptAbout{AboutBox::FrameKey};
    UserSettings::standard().setBool(true, OVShowInspector);
    ApplicationPanels panels(*delegate);
    launch({packagePath(QStringLiteral("Year")), packagePath(QStringLiteral("Other"))});
    const QList<CalendarWindow *> open = windows();
    ASSERT_EQ(open.size(), 2);
    CalendarWindow &selected = *open.at(0);
    CalendarWindow &unselected = *open.at(1);
    // One document alone gets a selection, so the two must give different rows in the Pages tab
    // and a mix-up between them shows.
    DisplayItem *note = selected.document().elementCreation().addDisplayItemOfType(ElementType::Note);
    ASSERT_TRUE(note);
    selected.document().setSelectedDisplayItems({note});
    EventLoopTurn::finish();

    activate(selected);
    Panel *panel = panels.registry()->goToPaneTab(ElementInspectorPane, 4, true);
    ASSERT_TRUE(panel && panel->elementLayoutPagesTab());
    const QTreeWidget &table = *panel->elementLayoutPagesTab()->table();
    // Per row: shown and enabled.
    const auto rows = [&table] {
        EventLoopTurn::finish();
        QList<std::pair<Qt::CheckState, bool>> states;
        for (int row = 0; row < table.topLevelItemCount(); ++row)
            states.append({table.topLevelItem(row)->checkState(ElementLayoutPagesTab::ShownColumn),
                           !table.topLevelItem(row)->isDisabled()});
        return states;
    };
    const QList<std::pair<Qt::CheckState, bool>> ofTheSelection = rows();
    ASSERT_FALSE(ofTheSelection.isEmpty());
    EXPECT_TRUE(std::any_of(ofTheSelection.cbegin(), ofTheSelection.cend(),
                            [](const auto &row) { return row.first == Qt::Checked; }))
        << "the note stands on its page";
    activate(unselected);
    const QList<std::pair<Qt::CheckState, bool>> ofNoSelection = rows();
    // An all_of over an empty list is true, so this comparison with a list known to have rows
    // keeps the next check from passing on an emptied table.
    ASSERT_EQ(ofNoSelection.size(), ofTheSelection.size());
    EXPECT_TRUE(std::all_of(ofNoSelection.cbegin(), ofNoSelection.cend(),
                            [](const auto &row) { return row == std::pair(Qt::Unchecked, false); }));

    AboutBox &about = AboutBox::aboutBox();
    // The order matters for what follows: the loop ends with the unselected document in front, and
    // that is the window closed next while the About window is still active.
    for (CalendarWindow *front : {&selected, &unselected}) {
        activate(*front);
        about.showAbout();
        QTRY_VERIFY(about.isActiveWindow());
        EXPECT_EQ(panel->activeDocument(), &front->document());
        EXPECT_EQ(rows(), front == &selected ? ofTheSelection : ofNoSelection);
    }

    unselected.closeWithoutAsking();
    EXPECT_EQ(panel->activeDocument(), &selected.document()) << "the document window left in front";
    EXPECT_EQ(rows(), ofTheSelection);
    // The About window is one shared object reached through aboutBox(), so it is closed here and
    // not left open for later tests.
    about.close();
    selected.closeWithoutAsking();
    delegate->terminate();
}

// A day clicked in the grid of the document window turns the grid and day
// panes to the selected days, whose own style alone then takes a colour;
// clicking outside the days turns them back to the part chosen before.
TEST_F(ApplicationPanelsTest, ADayClickedInTheWindowIsWhatTheGridPanesEdit)
{
    UserSettings::standard().setBool(true, OVShowInspector);
    GridPages months({CalendarDate(2008, 1, 1), 12, QSizeF(792, 612), std::nullopt});
    const QString path = packagePath(QStringLiteral("Months"));
    // The result is an optional error, so an empty one means the package was saved and can be
    // launched with.
    ASSERT_FALSE(DocumentPackage::saveAs(months.document(), path).has_value());
    ApplicationPanels panels(*delegate);
    launch({path});
    CalendarWindow &window = *windows().front();
    window.resize(1000, 800);
    activate(window);
    Panel &panel = *panels.registry()->frontPanel();
    panel.goToPaneTab(GridInspectorPane, 0);
    const auto *popUp = panel.window()->findChild<GridPartPopUp *>();
    ASSERT_TRUE(popUp);
    // Remembered for the last check. It must differ from the selected days, or neither the switch
    // to them nor the way back would be visible.
    const int chosen = panel.editedGridElement();
    ASSERT_NE(chosen, int(EditedGridPart::SelectedDays));

    CalendarDocument &document = window.document();
    // An empty page gives null from value(0), and the cast gives null for that or for another kind
    // of item, so the assertion below catches both.
    auto *grid = dynamic_cast<CellGrid *>(document.currentLayout()->displayItemsOnPage(0).value(0));
    ASSERT_TRUE(grid);
    document.setSelectedDisplayItems({grid});
    EventLoopTurn::finish();
    CalendarView &view = window.scrollView()->calendarView();
    // Takes a point in the grid's own coordinates through the layout's to the view's, where it is
    // rounded to a whole pixel. Spots can thus be named by the shape of a day cell. The events are
    // then worked off so that the panel has followed the click.
    const auto click = [&view, grid](const QPointF &gridPoint) {
        const QPointF onView = view.viewPoint(grid->convertPointToLayout(GridPoint(gridPoint))).value;
        QTest::mouseClick(&view, Qt::LeftButton, {}, onView.toPoint(), 300);
        EventLoopTurn::finish();
        QApplication::processEvents();
    };
    const CalendarDate day(2008, 1, 16);
    // The middle of the cell, where rounding to a pixel cannot slip into a neighbouring day.
    click(grid->dayShapes().dayForDate(day)->rect.center());

    EXPECT_EQ(panel.editedGridElement(), int(EditedGridPart::SelectedDays));
    EXPECT_EQ(popUp->currentText(), ovString(QStringLiteral("GridPartSelectedDays")));
    panel.goToPaneTab(DayInspectorPane, 0);
    const auto *editing = panel.window()->findChild<QLabel *>(QStringLiteral("gridPartEdited"));
    ASSERT_TRUE(editing);
    EXPECT_TRUE(editing->text().contains(ovString(QStringLiteral("GridPartSelectedDays"))))
        << "the day pane says which days it edits";
    const QList<DisplayStyle *> targets = panel.gridPartTarget().targets();
    // One day was clicked, so there is one style to edit. The identity check that follows matters
    // as much, because the calendar's shared style would also be a single target and would colour
    // the other days too.
    ASSERT_EQ(targets.size(), 1);
    EXPECT_NE(targets.first(), grid->masterInIntervalDisplayStyle()) << "the day's own style, not the calendar's";

    // Outside every cell: back to the part chosen before.
    click(QPointF(-2, -2) + grid->dayShapes().dayForDate(CalendarDate(2008, 1, 1))->rect.topLeft());
    EXPECT_EQ(panel.editedGridElement(), chosen);
    delegate->terminate();
}
