/*
 * Checks the preferences window together with the standard settings behind it. The window switches
 * between panes named by identifiers, fading from one to the next, and remembers the pane and its
 * place. The controls write straight to the settings and show what those hold, so a test types,
 * clicks or edits an item and compares both sides. Values the settings cannot use, typed or
 * already stored, give way to the previous value or the defaults. The fixture clears the keys it
 * needs before building the window, so each test starts from the defaults.
 */
#include "model/ModelConstants.h"
#include "model/OVDefaults.h"
#include "model/PreferredCalendarSettings.h"
#include "panels/BoundPopUpButton.h"
#include "panels/BoundTextField.h"
#include "panels/SharedFontDialog.h"
#include "panels/WeekDayNamesWarning.h"
#include "panels/preferences/DefaultEventFontField.h"
#include "panels/preferences/PreferenceNamesTable.h"
#include "panels/preferences/PreferencesEventPane.h"
#include "panels/preferences/PreferencesGeneralPane.h"
#include "panels/preferences/PreferencesNamesPane.h"
#include "panels/preferences/PreferencesUpdatePane.h"
#include "panels/preferences/PreferencesWindow.h"
#include "platform/prompt/ScopedPrompter.h"
#include "platform/prompt/ScriptedPrompter.h"
#include "platform/runloop/EventLoopTurn.h"
#include "platform/settings/UserSettings.h"
#include "platform/strings/LocalizedString.h"
#include "platform/values/Clock.h"
#include "support/ScopedUserSetting.h"
#include "widgets/toolbar/KWToolbar.h"
#include "widgets/toolbar/KWToolbarItem.h"

#include <QFontDialog>
#include <QHeaderView>
#include <QScrollBar>
#include <QFontInfo>
#include <QGuiApplication>
#include <QToolButton>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace {

const QString WindowLocation = QStringLiteral("Preferences Window Location");

// The preferences window over the standard settings, every setting it
// writes put back after the test.
class PreferencesWindowTest : public ::testing::Test
{
protected:
    PreferencesWindowTest()
    {
        // The members that keep the old values are built before this body runs, so the values are
        // already held when the keys are removed. The window is made last, so that it finds the
        // defaults.
        for (const QString &key : {SelectedPreferencesPane, WindowLocation, DefaultStartMonth, DefaultMonthCount,
                                   OVMonthNames, OVWeekDayNames, OVDefaultEventFont, OVDefaultEventFontDisplayName})
            UserSettings::standard().removeObjectForKey(key);
        window = std::make_unique<PreferencesWindow>();
    }
    ~PreferencesWindowTest() override
    {
        // The window goes first and the event loop turns once, so that late work of the window is
        // finished before the kept settings are put back.
        window.reset();
        EventLoopTurn::finish();
    }

    static UserSettings &settings() { return UserSettings::standard(); }

    static void type(QLineEdit *field, const QString &text)
    {
        field->setFocus();
        // Typing replaces the selected text. An empty text sends no keys at all and would leave
        // the old one standing, so Delete clears the field instead. Return then commits the entry
        // as a user would.
        field->selectAll();
        if (text.isEmpty())
            QTest::keyClick(field, Qt::Key_Delete);
        else
            QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
        EventLoopTurn::finish();
    }

    static QStringList namesIn(const QTableWidget *table)
    {
        QStringList names;
        for (int row = 0; row < table->rowCount(); ++row)
            names << table->item(row, 0)->text();
        return names;
    }

    // Declared before the window and so destroyed after it: the old values are put back when
    // nothing of the window is left to write over them.
    const std::array<ScopedUserSetting, 8> kept{
        ScopedUserSetting{SelectedPreferencesPane}, ScopedUserSetting{WindowLocation},
        ScopedUserSetting{DefaultStartMonth},       ScopedUserSetting{DefaultMonthCount},
        ScopedUserSetting{OVMonthNames},            ScopedUserSetting{OVWeekDayNames},
        ScopedUserSetting{OVDefaultEventFont},      ScopedUserSetting{OVDefaultEventFontDisplayName}};
    std::unique_ptr<PreferencesWindow> window;
};

} // namespace

TEST_F(PreferencesWindowTest, ThePaneSwitchChangesOnlyForAnotherKnownPane)
{
    window->openPreferences();
    EXPECT_EQ(window->currentPaneIdentifier(), QStringLiteral("GeneralPrefs"));
    EXPECT_EQ(window->windowTitle(), ovString(QStringLiteral("PrefsGeneralPane")));
    EXPECT_EQ(window->toolbar()->selectedItemIdentifier(), QStringLiteral("GeneralPrefs"));

    // Each case asks for one pane and names the one that must show afterwards. The unknown
    // identifier leaves the update pane, its title and the stored setting alone, and asking for
    // the shown pane again changes nothing.
    const struct
    {
        QString identifier;
        QString shown;
        const char *titleKey;
    } cases[] = {
        {QStringLiteral("UpdatePrefs"), QStringLiteral("UpdatePrefs"), "PrefsUpdatePane"},
        {QStringLiteral("NoSuchPrefs"), QStringLiteral("UpdatePrefs"), "PrefsUpdatePane"},
        {QStringLiteral("UpdatePrefs"), QStringLiteral("UpdatePrefs"), "PrefsUpdatePane"},
        {QStringLiteral("IntervalNamesPrefs"), QStringLiteral("IntervalNamesPrefs"), "PrefsIntervalNamesPane"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.identifier.toStdString());
        const QPoint topLeft = window->pos();
        window->goToPrefPane(c.identifier);
        EXPECT_EQ(window->currentPaneIdentifier(), c.shown);
        EXPECT_EQ(settings().stringForKey(SelectedPreferencesPane), c.shown);
        EXPECT_EQ(window->windowTitle(), ovString(QLatin1String(c.titleKey)));
        EXPECT_EQ(window->pos(), topLeft) << "the top edge stays";
        QWidget *pane = window->paneView(c.shown);
        // The window takes its new height, toolbar plus pane, as soon as the switch is made, even
        // while the old pane is still fading.
        EXPECT_EQ(window->height(), window->toolbar()->sizeHint().height() + pane->sizeHint().height())
            << "the pane's height at once";
    }

    ASSERT_TRUE(window->isFading()) << "from the update pane to the names";
    QWidget *update = window->paneView(QStringLiteral("UpdatePrefs"));
    QWidget *names = window->paneView(QStringLiteral("IntervalNamesPrefs"));
    QWidget *events = window->paneView(QStringLiteral("EventPrefs"));
    // Starts a second switch in the middle of the first fade. The first must end at once, with the
    // update pane hidden and its effect removed, or a half-faded pane would be left behind the new
    // one.
    window->goToPrefPane(QStringLiteral("EventPrefs"));
    EXPECT_FALSE(update->isVisible()) << "the running fade finished at once";
    EXPECT_EQ(update->graphicsEffect(), nullptr);
    EXPECT_TRUE(window->isFading()) << "and the next one runs";
    // The 20 seconds are just an upper limit: the wait ends as soon as the fade does.
    QTRY_VERIFY_WITH_TIMEOUT(!window->isFading(), 20000);
    EXPECT_FALSE(names->isVisible());
    EXPECT_TRUE(events->isVisible());
    EXPECT_EQ(events->graphicsEffect(), nullptr);

    // A toolbar click goes through the items' action.
    QWidget *button = window->toolbar()->widgetForAction(window->toolbar()->itemWithIdentifier(QStringLiteral("InspectorPrefs")));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(window->currentPaneIdentifier(), QStringLiteral("InspectorPrefs"));
}

TEST_F(PreferencesWindowTest, TheShownPaneAndThePlaceSurviveAndTheFirstOpeningCentres)
{
    window->goToPrefPane(QStringLiteral("EventPrefs"));
    window->openPreferences();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Centring divides sizes by two and rounds, so the two centres may differ by a few pixels.
    EXPECT_LE((window->frameGeometry().center() - screen.center()).manhattanLength(), 4) << "centred";
    window->move(40, 30);
    window->openPreferences();
    EXPECT_EQ(window->pos(), QPoint(40, 30)) << "a second opening leaves the window where it is";
    // The place is stored by this call, before the window is destroyed. The next window then finds
    // both the place and the pane, and opens there instead of centred.
    window->saveWindowLocation();
    window.reset();

    window = std::make_unique<PreferencesWindow>();
    window->openPreferences();
    EXPECT_EQ(window->currentPaneIdentifier(), QStringLiteral("EventPrefs"));
    EXPECT_EQ(window->pos(), QPoint(40, 30));
}

TEST_F(PreferencesWindowTest, TheExampleDatesFollowTheStartMonthAndCount)
{
    PreferencesGeneralPane *general = window->generalPane();
    const QStringList months = intervalNamesOfList(InitDefaultMonthNames(), 12);
    const int year = Clock::today().yearOfCommonEra();
    EXPECT_EQ(general->startMonthPopUp()->itemText(10), months[10]) << "the pop-up takes the month names";

    // Setting the index from code does not emit activated(), which Qt keeps for a user's choice,
    // so the signal is sent by hand. The pop-up counts from 0 and the setting from 1, so index 10
    // is stored as 11.
    general->startMonthPopUp()->setCurrentIndex(10);
    Q_EMIT general->startMonthPopUp()->activated(10);
    type(general->monthCountField(), QStringLiteral("3"));
    EXPECT_EQ(settings().integerForKey(DefaultStartMonth), 11);
    EXPECT_EQ(settings().integerForKey(DefaultMonthCount), 3);
    // Starting in month 11, three months take in indices 10, 11 and then 0, so the last one falls
    // in January of the next year and the end example shows year + 1.
    EXPECT_EQ(general->startExampleField()->text(), QStringLiteral("%1 %2").arg(months[10]).arg(year));
    EXPECT_EQ(general->endExampleField()->text(), QStringLiteral("%1 %2").arg(months[0]).arg(year + 1));

    // Nothing, a word and zero are all refused: the setting keeps the 3 typed before, and the
    // field goes back to it.
    for (const QString &refused : {QString(), QStringLiteral("many"), QStringLiteral("0")}) {
        SCOPED_TRACE(refused.toStdString());
        type(general->monthCountField(), refused);
        EXPECT_EQ(settings().integerForKey(DefaultMonthCount), 3);
        EXPECT_EQ(general->monthCountField()->text(), QStringLiteral("3")) << "the field shows the setting again";
    }

    // Stored values that make no sense are not used: a word for the month reads as 1 and 99999
    // months as 12. The example then runs from the first month to the twelfth, so it ends in the
    // same year.
    settings().setObject(QStringLiteral("soon"), DefaultStartMonth);
    settings().setInteger(99999, DefaultMonthCount);
    EXPECT_EQ(preferredStartMonth(settings()), 1) << "read as the defaults";
    EXPECT_EQ(preferredMonthCount(settings()), 12);
    EXPECT_EQ(general->endExampleField()->text(), QStringLiteral("%1 %2").arg(months[11]).arg(year));
}

TEST_F(PreferencesWindowTest, TheNameListsKeepTheirLengthsAndWeekDaysAreGuarded)
{
    PreferencesNamesPane *names = window->namesPane();
    PreferenceNamesTable *months = names->monthNamesTable();
    PreferenceNamesTable *days = names->weekDayNamesTable();
    ASSERT_EQ(months->rowCount(), 12);
    ASSERT_EQ(days->rowCount(), 7);
    const QStringList defaultMonths = intervalNamesOfList(InitDefaultMonthNames(), 12);

    // Changing an item's text is taken as an edit: the whole list of twelve is stored at once, and
    // the start month pop-up in the general pane takes the new name too.
    months->item(1, 0)->setText(QStringLiteral("Febbraio"));
    QStringList stored = intervalNamesOfList(settings().objectForKey(OVMonthNames), 12);
    ASSERT_EQ(stored.size(), 12);
    EXPECT_EQ(stored[1], QStringLiteral("Febbraio"));
    EXPECT_EQ(window->generalPane()->startMonthPopUp()->itemText(1), QStringLiteral("Febbraio"));

    months->item(1, 0)->setText(QStringLiteral("  "));
    stored = intervalNamesOfList(settings().objectForKey(OVMonthNames), 12);
    EXPECT_EQ(stored[1], defaultMonths[1]) << "an emptied name takes the default back";
    EXPECT_EQ(namesIn(months), stored);

    // Three numbers are no list of names. After prepareContent() the table is back at seven rows.
    settings().setObject(QVariantList{1, 2, 3}, OVWeekDayNames);
    days->prepareContent();
    EXPECT_EQ(days->rowCount(), 7) << "a damaged list reads as the default names";

    months->item(0, 0)->setText(QStringLiteral("Uno"));
    names->findChild<QPushButton *>(QStringLiteral("restoreDefaultIntervalNames"))->click();
    EXPECT_EQ(namesIn(months), defaultMonths);

    ScriptedPrompter prompter;
    const ScopedPrompter scoped(prompter);
    // The third answer to the warning keeps the editor closed. After the first answer the editor
    // opens and the consent is recorded for this place, so the later question with the same place
    // name is answered with yes.
    prompter.answerAlert(AlertAnswer::Third);
    days->edit(days->model()->index(0, 0));
    EXPECT_FALSE(days->isEditing());
    ASSERT_EQ(prompter.alerts().size(), 1u);
    prompter.answerAlert(AlertAnswer::First);
    days->edit(days->model()->index(0, 0));
    EXPECT_TRUE(days->isEditing());
    EXPECT_TRUE(WeekDayNamesWarning::shared().allowEditing(QStringLiteral("prefsWeekdayNames")))
        << "the OK was recorded for the preferences' place";
    EXPECT_EQ(prompter.unansweredCount(), 0);
}

// A name added goes above the selected one, else to the end; the list is
// stored at once and read that long; removing leaves one name at least.
TEST_F(PreferencesWindowTest, TheNameListsGrowAndShrink)
{
    PreferencesNamesPane *names = window->namesPane();
    PreferenceNamesTable *months = names->monthNamesTable();
    const auto button = [names](const QString &name) {
        auto *found = names->findChild<QToolButton *>(name);
        EXPECT_TRUE(found) << name.toStdString();
        return found;
    };
    // Reads the list without giving a length, so names added or removed show up here. Reading with
    // a length of 12 would hide the change.
    const auto stored = [] { return *intervalNamesOfList(settings().objectForKey(OVMonthNames)); };
    const QStringList defaults = stored();
    const QString added = ovString(QStringLiteral("NewMonthName"));

    // With the second row selected the new name goes in at index 1, making 13 names. After the
    // selection is cleared the next one is appended, making 14. New calendars still get 12.
    months->selectRow(1);
    button(QStringLiteral("monthNamesAdd"))->click();
    QStringList expected = defaults;
    expected.insert(1, added);
    EXPECT_EQ(stored(), expected);
    EXPECT_EQ(namesIn(months), expected);
    months->clearSelection();
    button(QStringLiteral("monthNamesAdd"))->click();
    expected.append(added);
    EXPECT_EQ(stored(), expected);
    EXPECT_EQ(preferredMonthNames(settings()).size(), 12) << "new calendars still take twelve";

    // Takes out the name inserted at index 1. The one appended stays, so the defaults are followed
    // by a single added name.
    months->selectRow(1);
    button(QStringLiteral("monthNamesRemove"))->click();
    expected.removeAt(1);
    EXPECT_EQ(stored(), expected);

    PreferenceNamesTable *days = names->weekDayNamesTable();
    QToolButton *removeDay = button(QStringLiteral("weekDayNamesRemove"));
    EXPECT_FALSE(removeDay->isEnabled()) << "nothing selected";
    // The row is selected anew for each removal, since the button needs a selection. If the button
    // were disabled too early, the assertion ends the test instead of letting the loop run for
    // ever.
    while (days->rowCount() > 1) {
        days->selectRow(0);
        ASSERT_TRUE(removeDay->isEnabled());
        removeDay->click();
    }
    days->selectRow(0);
    EXPECT_FALSE(removeDay->isEnabled()) << "the last name stays";
    EXPECT_EQ(intervalNamesOfList(settings().objectForKey(OVWeekDayNames))->size(), 1);
}

// Names added to a list: the window grows so that the list shows them all
// with its + and − buttons under it; past what the screen holds, the window
// ends on the screen, the list scrolls and the buttons stay under it.
TEST_F(PreferencesWindowTest, TheNameListsKeepTheirButtonsUnderThemAsTheyGrow)
{
    window->goToPrefPane(QStringLiteral("IntervalNamesPrefs"));
    window->openPreferences();
    const QRect screen = window->screen()->availableGeometry();
    // Near the top left corner the window has most of the screen's height below it to grow into
    // before it reaches the lower edge.
    window->move(screen.topLeft() + QPoint(40, 40));
    PreferencesNamesPane *names = window->namesPane();
    PreferenceNamesTable *months = names->monthNamesTable();
    auto *add = names->findChild<QToolButton *>(QStringLiteral("monthNamesAdd"));
    // The list and its buttons may have different parents, so their rectangles are brought into
    // the window's coordinates before they are compared.
    const auto inWindow = [this](const QWidget *widget) {
        return QRect(widget->mapTo(window.get(), QPoint(0, 0)), widget->size());
    };
    const auto addNames = [&](int count) {
        for (int name = 0; name < count; ++name)
            add->click();
        // New rows change size hints, and the layouts follow through posted events that can post
        // others, so the loop is run a few times before anything is measured.
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();
    };
    const int before = window->height();

    addNames(3);
    EXPECT_GT(window->height(), before);
    // The vertical header is as long as the rows together, so a viewport at least that high cuts
    // off none of them.
    EXPECT_GE(months->viewport()->height(), months->verticalHeader()->length()) << "every name shows";
    EXPECT_GE(inWindow(add).top(), inWindow(months).bottom());

    // Sixty more names are meant to need more height than the screen has. The window must then
    // stop at the lower edge while the list scrolls, with the button still below the list and
    // inside the window.
    addNames(60);
    EXPECT_LE(window->frameGeometry().bottom(), screen.bottom());
    EXPECT_TRUE(months->verticalScrollBar()->isVisible()) << "the list scrolls";
    EXPECT_GE(inWindow(add).top(), inWindow(months).bottom());
    EXPECT_LE(inWindow(add).bottom(), window->height());
}

TEST_F(PreferencesWindowTest, TheFontButtonOpensTheDialogOnTheFieldsFont)
{
    const QFont font = *settings().fontForKey(OVDefaultEventFont);
    window->eventPane()->findChild<QPushButton *>(QStringLiteral("selectEventFont"))->click();
    QFontDialog *dialog = sharedFontDialog();
    EXPECT_TRUE(dialog->isVisible());
    // The font asked for may not be installed, so the dialog is compared with the family and size
    // that the system really gives for it.
    EXPECT_EQ(dialog->currentFont().family(), QFontInfo(font).family());
    EXPECT_EQ(dialog->currentFont().pointSize(), QFontInfo(font).pointSize());
    EXPECT_TRUE(window->eventPane()->fontField()->text().startsWith(QFontInfo(font).family()));
    // The dialog is shared, so it would otherwise stay open for the tests that follow.
    dialog->hide();
}

TEST_F(PreferencesWindowTest, TheEventFontShowsItsNameAndWholePointsAndCheckNowAsks)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(12.4);
    DefaultEventFontField *field = window->eventPane()->fontField();
    field->changeFont(font);
    // The name shows whole points, so 12.4 reads as 12, in the field and in the stored display
    // name. The font itself is stored with its exact size.
    EXPECT_EQ(field->text(), QStringLiteral("DejaVu Sans 12"));
    EXPECT_EQ(settings().stringForKey(OVDefaultEventFontDisplayName), QStringLiteral("DejaVu Sans 12"));
    ASSERT_TRUE(settings().fontForKey(OVDefaultEventFont));
    EXPECT_EQ(settings().fontForKey(OVDefaultEventFont)->pointSizeF(), 12.4);

    // The button does not look for updates itself here: one click is passed on as one signal of
    // the window.
    QSignalSpy asked(window.get(), &PreferencesWindow::checkForUpdateNow);
    window->updatePane()->checkNowButton()->click();
    EXPECT_EQ(asked.count(), 1);
}
