/*
 * Drives the launched application through its menus, windows, clicks and key presses and checks
 * what the services make of them. A test launches with package paths, finds a menu by its
 * localized title and an item by the command it carries, emits aboutToShow to bring the item up to
 * date, and triggers it. Tests that need panels make them before launching. User settings are
 * shared by every window, so a test that changes one the fixture doesn't hold keeps it in a
 * ScopedUserSetting of its own.
 */
#include "app/services/ServicesFixture.h"

#include "app/ApplicationMenus.h"
#include "app/ApplicationPanels.h"
#include "model/Calendar.h"
#include "panels/Panel.h"
#include "panels/PanelRegistry.h"
#include "panels/PanelTabView.h"
#include "panels/PanelWindow.h"
#include "panels/PictureWell.h"
#include "elements/tokens/PanelServices.h"
#include "app/pictures/PictureBrowser.h"
#include "app/pictures/PictureLibraryInstall.h"
#include "app/services/AboutBox.h"
#include "app/services/ApplicationServices.h"
#include "app/update/UpdateConstants.h"
#include "editing/CalendarView.h"
#include "elements/items/DisplayItem.h"
#include "panels/preferences/PreferencesUpdatePane.h"
#include "panels/preferences/PreferencesWindow.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/strings/LocalizedString.h"
#include "platform/undo/UndoManager.h"
#include "support/LogCapture.h"
#include "support/TemporaryPictureLibrary.h"

#include <QDirIterator>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// Compares localized texts, so the result doesn't depend on the language. Actions without a
// submenu are skipped, and null means no menu has the title, which is how the debug menu's absence
// is checked.
QMenu *menuWithTitleKey(CalendarWindow &window, const QString &titleKey)
{
    for (QAction *action : window.menuBar()->actions())
        if (action->menu() && action->text() == ovString(titleKey))
            return action->menu();
    return nullptr;
}

// Items with an empty command are left out and the menu's order is kept, so the result can be
// compared with a complete list.
QStringList commandsOf(QMenu &menu)
{
    QStringList commands;
    for (QAction *action : menu.actions())
        if (!ApplicationMenus::commandOf(*action).isEmpty())
            commands << ApplicationMenus::commandOf(*action);
    return commands;
}

// Gives the first item with the command, or null. Several callers use the result unchecked and so
// rely on the command being in the menu.
QAction *actionSending(QMenu &menu, const QString &command)
{
    for (QAction *action : menu.actions())
        if (ApplicationMenus::commandOf(*action) == command)
            return action;
    return nullptr;
}

// Counts the paint events of the object it is installed on. The filter returns false, so the event
// still reaches the object and the painting goes on as usual.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

} // namespace

TEST_F(ServicesTest, TheViewMenuSwitchesRulersAndPrintBoundariesForEveryWindow)
{
    // Two packages give two windows: the first one's menu is examined and the last one's menu is
    // used to switch the setting back.
    launch({packagePath(QStringLiteral("Year")), packagePath(QStringLiteral("Other"))});
    CalendarWindow &window = *windows().first();
    QMenu *view = menuWithTitleKey(window, QStringLiteral("ViewMenu"));
    ASSERT_NE(view, nullptr);
    QSignalSpy changes(&UserSettings::standard(), &UserSettings::valueChanged);
    const struct
    {
        QString command;
        QString setting;
        QString showTitle;
        QString hideTitle;
    } toggles[] = {
        {QStringLiteral("toggleRulers:"), OVShowRulers, QStringLiteral("Show Rulers"), QStringLiteral("Hide Rulers")},
        {QStringLiteral("toggleShowPrintBoundaries:"), OVShowPrintBoundaries, QStringLiteral("Show Print Boundaries"),
         QStringLiteral("Hide Print Boundaries")},
    };
    for (const auto &toggle : toggles) {
        SCOPED_TRACE(toggle.command.toStdString());
        QAction *item = actionSending(*view, toggle.command);
        ASSERT_NE(item, nullptr);
        // Each round starts with the setting on, whatever was stored: the title must then offer
        // Hide, the first trigger turns it off, and the other window's item turns it on again.
        UserSettings::standard().setBool(true, toggle.setting);
        // The menu is never popped up here, so the signal that refreshes the item's title is
        // emitted by hand.
        Q_EMIT view->aboutToShow();
        // The ampersand marks the mnemonic in a menu text. text() returns a copy, so removing it
        // leaves the item itself alone.
        EXPECT_EQ(item->text().remove(QLatin1Char('&')), toggle.hideTitle);
        // Storing the value above can already have signalled this key. Left in the spy, that entry
        // would satisfy the check even if the trigger signalled nothing.
        changes.clear();
        item->trigger();
        EXPECT_FALSE(UserSettings::standard().boolForKey(toggle.setting));
        EXPECT_TRUE(changes.contains(QVariantList{toggle.setting})) << "the views observe the setting";
        Q_EMIT view->aboutToShow();
        EXPECT_EQ(item->text().remove(QLatin1Char('&')), toggle.showTitle);
        // The other window's menu sends the same command to the same setting.
        actionSending(*menuWithTitleKey(*windows().last(), QStringLiteral("ViewMenu")), toggle.command)->trigger();
        EXPECT_TRUE(UserSettings::standard().boolForKey(toggle.setting));
    }
}

TEST_F(ServicesTest, TheHelpMenuLeavesOutLinksWithoutAnAddressAndOpensTheAboutWindow)
{
    launch({packagePath(QStringLiteral("Year"))});
    CalendarWindow &window = *windows().first();
    QMenu *help = menuWithTitleKey(window, QStringLiteral("HelpMenu"));
    ASSERT_NE(help, nullptr);
    // The whole list is compared, so an item for a link without an address would fail here as an
    // extra command.
    EXPECT_EQ(commandsOf(*help), (QStringList{QStringLiteral("openDocumentation:"), QStringLiteral("openQuickStart:"),
                                              QStringLiteral("checkForUpdates:"), QStringLiteral("aboutOrvane:")}));
    const ScopedUserSetting keptAddress{UpdateHandlerCheckURL};
    const struct
    {
        QString address;
        bool enabled;
    } checks[] = {{{}, false}, {QStringLiteral("  "), false}, {QStringLiteral("https://127.0.0.1:9/release.plist"), true}};
    // An empty address and one of two spaces both leave the item off. The third is only stored, as
    // the item itself is never triggered in this test.
    for (const auto &check : checks) {
        UserSettings::standard().setObject(check.address, UpdateHandlerCheckURL);
        Q_EMIT help->aboutToShow();
        EXPECT_EQ(actionSending(*help, QStringLiteral("checkForUpdates:"))->isEnabled(), check.enabled)
            << "address '" << check.address.toStdString() << "'";
    }
    actionSending(*help, QStringLiteral("aboutOrvane:"))->trigger();
    EXPECT_TRUE(AboutBox::aboutBox().isVisible());
    // The box comes from a static function and isn't owned by the test, so it is hidden here
    // rather than left open for the tests that follow.
    AboutBox::aboutBox().hide();
    EXPECT_EQ(menuWithTitleKey(window, QStringLiteral("DebugMenu")), nullptr) << "without ShowDebugMenu";
}

TEST_F(ServicesTest, ThePreferencesCheckNowIsOnWhenTheHelpMenusCheckIs)
{
    ApplicationPanels panels(*delegate);
    launch({packagePath(QStringLiteral("Year"))});
    QMenu *help = menuWithTitleKey(*windows().first(), QStringLiteral("HelpMenu"));
    ASSERT_NE(help, nullptr);
    QAction *menuCheck = actionSending(*help, QStringLiteral("checkForUpdates:"));
    const ScopedUserSetting keptAddress{UpdateHandlerCheckURL};
    // The address is emptied before the window opens, so the button's first state doesn't depend
    // on what was stored.
    UserSettings::standard().setObject(QString(), UpdateHandlerCheckURL);
    PreferencesWindow &preferences = panels.preferences();
    preferences.openPreferences();
    QPushButton *checkNow = preferences.updatePane()->checkNowButton();
    EXPECT_FALSE(checkNow->isEnabled()) << "as shipped, without an address";
    // The window stays open while the address changes.
    for (const QString &address :
         {QStringLiteral("https://127.0.0.1:9/release.plist"), QStringLiteral("  "), QStringLiteral("http://127.0.0.1:9/")}) {
        // Nothing is called on the preferences window here: its button must follow the setting by
        // itself, while the menu item is refreshed through aboutToShow. The three addresses take
        // both on, off and on again.
        UserSettings::standard().setObject(address, UpdateHandlerCheckURL);
        Q_EMIT help->aboutToShow();
        EXPECT_EQ(checkNow->isEnabled(), menuCheck->isEnabled()) << "address '" << address.toStdString() << "'";
        // Comparing the two controls alone would pass if both were wrong in the same way, so the
        // rule is checked as well: an address of blanks counts as none.
        EXPECT_EQ(checkNow->isEnabled(), !address.trimmed().isEmpty());
    }
    preferences.close();
}

TEST_F(ServicesTest, TheDebugMenuIsThereOnlyWithItsSettingAndItsCachedDrawingRepaintsEveryWindow)
{
    // Stored before launching, since the menu is looked for as soon as the windows exist.
    UserSettings::standard().setBool(true, QStringLiteral("ShowDebugMenu"));
    launch({packagePath(QStringLiteral("Year")), packagePath(QStringLiteral("Other"))});
    const QList<CalendarWindow *> shown = windows();
    ASSERT_EQ(shown.size(), 2);
    QMenu *debug = menuWithTitleKey(*shown.first(), QStringLiteral("DebugMenu"));
    ASSERT_NE(debug, nullptr);

    // A QObject can be neither copied nor moved, so the vector holds pointers. A filter that is
    // destroyed is taken off its object by Qt.
    std::vector<std::unique_ptr<PaintCounter>> counters;
    for (CalendarWindow *window : shown) {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        counters.push_back(std::make_unique<PaintCounter>());
        window->findChild<CalendarView *>()->installEventFilter(counters.back().get());
    }
    // Showing the windows causes paints of its own. They are let through first and the counts set
    // back to zero, so that only paints after the toggle are counted.
    QTest::qWait(50);
    for (const auto &counter : counters)
        counter->paints = 0;

    // Cached drawing is static state that outlives this test. Its value is read rather than
    // assumed, and the second trigger below puts it back.
    const bool cached = DisplayItem::isCachedDrawing();
    Q_EMIT debug->aboutToShow();
    QAction *toggle = actionSending(*debug, QStringLiteral("debug_toggleCacheImageDrawing:"));
    EXPECT_TRUE(toggle->isCheckable());
    EXPECT_EQ(toggle->isChecked(), cached);
    toggle->trigger();
    EXPECT_NE(DisplayItem::isCachedDrawing(), cached);
    // The wait handles events and ends as soon as the view has painted, so the twenty seconds are
    // spent only when a window fails to redraw.
    for (const auto &counter : counters)
        EXPECT_TRUE(QTest::qWaitFor([&] { return counter->paints > 0; }, 20000)) << "every page view redraws";
    toggle->trigger();
    EXPECT_EQ(DisplayItem::isCachedDrawing(), cached);

    // The capture begins after the toggling, and each dump must add exactly one line with its
    // heading.
    const LogCapture log;
    actionSending(*debug, QStringLiteral("debug_DumpObjectStats:"))->trigger();
    EXPECT_EQ(log.linesContaining(QStringLiteral("registeredObjects count:")).size(), 1);
    actionSending(*debug, QStringLiteral("debug_DumpRegisteredObjectsGraph:"))->trigger();
    EXPECT_EQ(log.linesContaining(QStringLiteral("'s Registered Objects:")).size(), 1);
}

TEST_F(ServicesTest, TheFirstRunInstallsThePictureLibraryAndTheBrowserShowsIt)
{
    // Storing an invalid QVariant undoes the true set by the fixture's constructor, so this launch
    // counts as the first run.
    UserSettings::standard().setObject(QVariant(), QStringLiteral("OV500FirstRun"));
    launch();
    ASSERT_NE(services->pictureBrowser(), nullptr) << "made at the first step of launching";
    // result() blocks until the install has finished, so the number copied is final before the
    // setting and the browser's list are compared with it.
    const PictureLibraryInstall::Report report = services->pictureLibraryInstall().result();
    EXPECT_GT(report.copied, 0);
    EXPECT_TRUE(UserSettings::standard().boolForKey(QStringLiteral("OV500FirstRun")));

    PictureBrowser &browser = *services->pictureBrowser();
    // The spy is connected before the notification is posted, so a load that ends at once is still
    // recorded.
    QSignalSpy loaded(&browser, &PictureBrowser::thumbnailsLoaded);
    NotificationCenter::defaultCenter().post(QStringLiteral("showiMediaBrowserNotification"));
    EXPECT_TRUE(browser.isVisible());
    // wait() sees only signals that arrive while it runs. If the thumbnails were loaded before it
    // began, it times out and the spy's own record decides.
    ASSERT_TRUE(loaded.wait(10000) || !loaded.isEmpty());
    EXPECT_EQ(browser.list().count(), report.copied);

    // A second launch copies nothing: a picture the user removed stays away.
    const QString removed = browser.list().item(0)->data(PictureThumbnailList::PathRole).toString();
    ASSERT_TRUE(QFile::remove(removed));
    // The services were built on the old delegate, so they go before it is replaced. The user
    // settings stay as the first launch left them, which makes the next launch a second one.
    services.reset();
    delegate = std::make_unique<AppDelegate>(&order);
    services = std::make_unique<ApplicationServices>(*delegate);
    launch();
    // Waits even though nothing should be copied: a copy still under way could otherwise bring the
    // picture back after the check.
    services->pictureLibraryInstall().waitForFinished();
    EXPECT_FALSE(QFileInfo::exists(removed));
}

// The event pane's picture well opens the real browser; a picture
// double-clicked there becomes the selected event's.
TEST_F(ServicesTest, APictureDoubleClickedInTheBrowserGoesToThePanelsWell)
{
    // Makes this a first run, so that the launch fills the library and the browser has pictures to
    // list. Waiting for the install below makes sure they are there.
    UserSettings::standard().setObject(QVariant(), QStringLiteral("OV500FirstRun"));
    const ScopedUserSetting keptShown{OVShowInspector};
    UserSettings::standard().setBool(true, OVShowInspector);
    ApplicationPanels panels(*delegate);
    launch({packagePath(QStringLiteral("Year"))});
    services->pictureLibraryInstall().waitForFinished();
    CalendarWindow &window = *windows().front();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    CalendarDocument &document = window.document();
    const QList<ManagedObject *> events = document.calendar()->internal_calendarEvents();
    ASSERT_EQ(events.size(), 1);
    auto *event = dynamic_cast<Event *>(events.first());
    document.setSelectedEvents({event});
    // A turn of the event loop lets the panel take up the new selection before its well is looked
    // for.
    EventLoopTurn::finish();
    Panel &panel = *panels.registry()->frontPanel();
    panel.goToPaneTab(EventInspectorPane, 2);
    auto *well = panel.tabView(EventInspectorPane)->findChild<PictureWell *>();
    ASSERT_TRUE(well);
    ASSERT_TRUE(well->isEnabled());

    PictureBrowser &browser = *services->pictureBrowser();
    QSignalSpy loaded(&browser, &PictureBrowser::thumbnailsLoaded);
    well->parentWidget()->findChild<QPushButton *>(QStringLiteral("showPictureBrowser"))->click();
    ASSERT_TRUE(browser.isVisible());
    ASSERT_TRUE(loaded.wait(10000) || !loaded.isEmpty());
    ASSERT_GT(browser.list().count(), 0);
    QListWidget &list = browser.list();
    // A double-click as the window system sends it: press, release, then the
    // second press as a double-click.
    const QPoint item = list.visualItemRect(list.item(0)).center();
    // visualItemRect gives the viewport's coordinates, so the mouse events go to the viewport and
    // not to the list.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, item);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, item);
    QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, item);
    EventLoopTurn::finish();
    // Both ends are checked: the event in the document has the picture, and the well shows it.
    EXPECT_TRUE(event->hasImage());
    EXPECT_FALSE(well->shownImage().isNull());
    browser.hide();
}

// Keys the floating windows (the picture browser, a panel) do not use
// themselves are the front document's, as in its window: from the browser's
// list, from a panel clicked where nothing takes the focus, and from a
// panel's field, which keeps only the keys it edits with.
TEST_F(ServicesTest, TheFloatingWindowsPassTheDocumentsKeysToTheFrontDocument)
{
    const ScopedUserSetting keptShown{OVShowInspector};
    UserSettings::standard().setBool(true, OVShowInspector);
    ApplicationPanels panels(*delegate);
    launch({packagePath(QStringLiteral("Year")), packagePath(QStringLiteral("Other"))});
    CalendarWindow &behind = *windows().first();
    CalendarWindow &front = *windows().last();
    // The windows are activated in turn and the front one last, which makes it the controller's
    // frontmost window.
    for (CalendarWindow *window : {&behind, &front}) {
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
    ASSERT_EQ(controller().frontmostWindow(), &front);
    PictureBrowser &browser = *services->pictureBrowser();
    ASSERT_TRUE(panels.registry() && panels.registry()->frontPanel());
    PanelWindow &panel = *panels.registry()->frontPanel()->window();
    QLineEdit *field = nullptr;
    // Takes the first enabled field that would be visible with the panel shown. isVisibleTo
    // answers this even while the panel itself is hidden, and leaves out fields on hidden tabs.
    for (QLineEdit *shown : panel.findChildren<QLineEdit *>())
        if (!field && shown->isVisibleTo(&panel) && shown->isEnabled())
            field = shown;
    ASSERT_TRUE(field);
    // Leaves a document edited and with something to undo, the state every key press below starts
    // from.
    const auto edit = [](CalendarWindow &window) {
        window.document().newCalendarEventForDate(CalendarDate(2008, 5, 6), QStringLiteral("Harvest"), MoreToCome::Yes, {});
        EventLoopTurn::finish();
    };
    const struct
    {
        const char *where;
        QWidget *window;
        QWidget *focus;
        QKeySequence::StandardKey key;
        // Tells the two keys apart, as both leave the document unedited: after Undo nothing is
        // left to undo, after Save the edit can still be undone.
        bool undone;
    } presses[] = {
        {"browser", &browser, &browser.list(), QKeySequence::Undo, true},
        {"browser", &browser, &browser.list(), QKeySequence::Save, false},
        {"panel", &panel, &panel, QKeySequence::Undo, true},
        {"panel", &panel, &panel, QKeySequence::Save, false},
        {"panel's field", &panel, field, QKeySequence::Save, false},
    };
    for (const auto &press : presses) {
        SCOPED_TRACE(press.where);
        SCOPED_TRACE(QKeySequence(press.key).toString().toStdString());
        // Save leaves its edit on the undo stack. Without this, the panel's Undo, coming after the
        // browser's Save, would still find that older edit and canUndo would be true.
        for (CalendarWindow *window : {&front, &behind})
            window->document().undoManager()->removeAllActions();
        edit(front);
        edit(behind);
        press.window->show();
        press.window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(press.window));
        press.focus->setFocus();
        QTest::keySequence(press.focus, press.key);
        EXPECT_FALSE(front.document().isDocumentEdited());
        EXPECT_EQ(front.document().undoManager()->canUndo(), !press.undone);
        EXPECT_TRUE(behind.document().isDocumentEdited()) << "only the front document";
        // Takes back the edit the key must not have touched, so that the rear document doesn't
        // gain another event with each press.
        behind.document().undoManager()->undo();
        EventLoopTurn::finish();
    }
    EXPECT_TRUE(browser.isVisible());
    // Close goes to the front document's window, not to the browser.
    QTest::keySequence(&browser.list(), QKeySequence::Close);
    // Carries out pending deleteLater calls now, so that the closed window is gone before the list
    // of windows is compared.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(windows(), QList<CalendarWindow *>{&behind});
    EXPECT_TRUE(browser.isVisible());
    browser.hide();
}
