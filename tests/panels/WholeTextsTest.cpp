#include "PanelFixture.h"

#include "document/commands/QtGoToDatePanel.h"
#include "document/templates/TemplateController.h"
#include "grids/Grid.h"
#include "model/CalendarEvent.h"
#include "panels/CustomRecurrenceEditor.h"
#include "panels/EventRepeatPopUp.h"
#include "panels/EventTitleTab.h"
#include "panels/PanelTabView.h"
#include "panels/preferences/PreferencesWindow.h"
#include "support/ModalDialogScript.h"
#include "support/TemporaryDataFolders.h"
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
    // First: the panel is laid out in it.
    const DefaultFontScope dejaVu;
    CalendarEvent *event = nullptr;
    Panel *panel = nullptr;
};

} // namespace

// At the default font every text of every pane and tab, the custom repeat
// editor, the go-to-date sheet, the template browser and the preferences is
// whole, and every table shows all its rows.
TEST_F(WholeTextsTest, EveryPaneTabAndDialogShowsItsTextsWhole)
{
    for (int pane = CalendarInspectorPane; pane <= DayInspectorPane; ++pane) {
        panel->goToPaneTab(pane, 0);
        for (int tab = 0; tab < panel->tabView(pane)->count(); ++tab) {
            panel->goToPaneTab(pane, tab);
            EventLoopTurn::finish();
            expectTextsWhole(*panel->window(), "pane " + std::to_string(pane) + " tab " + std::to_string(tab));
        }
    }

    // Two events of other dates: the pickers say so.
    document.setSelectedEvents({event, newEvent(QStringLiteral("Choir"), CalendarDate(2008, 9, 17))});
    EventLoopTurn::finish();
    panel->goToPaneTab(EventInspectorPane, 0);
    expectTextsWhole(*panel->window(), "two events");

    document.setSelectedEvents({event});
    EventLoopTurn::finish();
    EventRepeatPopUp *repeat = panel->window()->findChild<EventRepeatPopUp *>();
    ASSERT_TRUE(repeat);
    const int custom = repeat->count() - 1;
    repeat->setCurrentIndex(custom);
    Q_EMIT repeat->activated(custom);
    ASSERT_TRUE(repeat->editor());
    expectTextsWhole(*repeat->editor(), "custom repeat editor");
    repeat->editor()->reject();

    // The window's sheets: going to a date, and the template browser with
    // and without its dates.
    QtGoToDatePanel goToDate(panel->window());
    whenModalDialogShown([](QDialog &sheet) {
        expectTextsWhole(sheet, "go-to-date sheet");
        sheet.reject();
    });
    EXPECT_EQ(goToDate.runGoToDate({CalendarDate(2008, 3, 10), {}, {}}), std::nullopt);
    const TemporaryDataFolders noTemplatesOfTheUser;
    TemplateController templates(document);
    for (const TemplateTarget target : {TemplateTarget::CurrentLayout, TemplateTarget::NewLayout}) {
        templates.setAddNewLayout(target);
        templates.displayTemplatesWindow();
        expectTextsWhole(*templates.templatesWindow(),
                         target == TemplateTarget::CurrentLayout ? "template browser" : "new layout browser");
        templates.cancelChooseTemplate();
    }

    const ScopedUserSetting keptPane{QStringLiteral("SelectedPreferencesPane")};
    const ScopedUserSetting keptPlace{QStringLiteral("Preferences Window Location")};
    PreferencesWindow preferences;
    preferences.openPreferences();
    for (const QString &pane : PreferencesWindow::paneIdentifiers()) {
        preferences.goToPrefPane(pane);
        EXPECT_TRUE(QTest::qWaitFor([&preferences] { return !preferences.isFading(); }));
        expectTextsWhole(preferences, pane.toStdString());
    }
}
