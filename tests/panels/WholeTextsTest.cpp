#include "PanelFixture.h"

#include "grids/Grid.h"
#include "model/CalendarEvent.h"
#include "panels/CustomRecurrenceEditor.h"
#include "panels/EventRepeatPopUp.h"
#include "panels/EventTitleTab.h"
#include "panels/PanelTabView.h"
#include "panels/preferences/PreferencesWindow.h"
#include "support/WholeTexts.h"

#include <QApplication>
#include <QTest>

namespace {

// A month grid with an event in it, both selected, beside a panel.
class WholeTextsTest : public PanelTest
{
protected:
    WholeTextsTest()
    {
        Grid *grid = addTurnedNoteAndMonthGrid();
        event = newEvent(QStringLiteral("Dentist"), CalendarDate(2008, 3, 10));
        settle();
        document.setSelectedDisplayItems({grid});
        document.setSelectedEvents({event});
        panel = registry->makeNewPanelAndShow(true);
        EventLoopTurn::finish();
    }
    static void expectWhole(const QWidget &window, const std::string &where)
    {
        QApplication::processEvents();
        for (const QString &cut : cutTexts(window))
            ADD_FAILURE() << where << ": " << cut.toStdString();
    }

    // First: the panel is laid out in it.
    const DefaultFontScope dejaVu;
    CalendarEvent *event = nullptr;
    Panel *panel = nullptr;
};

} // namespace

// At the default font every text of every pane and tab, the custom repeat
// editor and the preferences is whole, and every table shows all its rows.
TEST_F(WholeTextsTest, EveryPaneTabAndDialogShowsItsTextsWhole)
{
    for (int pane = CalendarInspectorPane; pane <= DayInspectorPane; ++pane) {
        panel->goToPaneTab(pane, 0);
        for (int tab = 0; tab < panel->tabView(pane)->count(); ++tab) {
            panel->goToPaneTab(pane, tab);
            EventLoopTurn::finish();
            expectWhole(*panel->window(), "pane " + std::to_string(pane) + " tab " + std::to_string(tab));
        }
    }

    // Two events of other dates: the pickers say so.
    document.setSelectedEvents({event, newEvent(QStringLiteral("Choir"), CalendarDate(2008, 9, 17))});
    EventLoopTurn::finish();
    panel->goToPaneTab(EventInspectorPane, 0);
    expectWhole(*panel->window(), "two events");

    document.setSelectedEvents({event});
    EventLoopTurn::finish();
    EventRepeatPopUp *repeat = panel->window()->findChild<EventRepeatPopUp *>();
    ASSERT_TRUE(repeat);
    const int custom = repeat->count() - 1;
    repeat->setCurrentIndex(custom);
    Q_EMIT repeat->activated(custom);
    ASSERT_TRUE(repeat->editor());
    expectWhole(*repeat->editor(), "custom repeat editor");
    repeat->editor()->reject();

    const ScopedUserSetting keptPane{QStringLiteral("SelectedPreferencesPane")};
    const ScopedUserSetting keptPlace{QStringLiteral("Preferences Window Location")};
    PreferencesWindow preferences;
    preferences.openPreferences();
    for (const QString &pane : PreferencesWindow::paneIdentifiers()) {
        preferences.goToPrefPane(pane);
        EXPECT_TRUE(QTest::qWaitFor([&preferences] { return !preferences.isFading(); }));
        expectWhole(preferences, pane.toStdString());
    }
}
