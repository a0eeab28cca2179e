/*
 * Builds the menu bar of a document window from one static table and reports which commands that
 * table names. install() walks the table, and fillMenu() turns its rows into actions, calling
 * itself for submenus. After that the menus work by signals: as one opens, validate() asks the
 * window's router for the state of its items, and the lists of recent documents and open windows
 * are made afresh; as it closes, its command items are enabled again. The command name stored in
 * an action's data ties these steps together, and an action without one is passed over.
 */
#include "app/ApplicationMenus.h"

#include "app/CalendarDocumentController.h"
#include "app/MenuMnemonics.h"
#include "app/RecentDocuments.h"
#include "document/CalendarDocument.h"
#include "document/CalendarLayoutArrayController.h"
#include "document/DocumentLifecycle.h"
#include "editing/window/CalendarWindow.h"
#include "platform/commands/CommandTable.h"
#include "platform/settings/UserSettings.h"
#include "platform/strings/LocalizedString.h"

#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>

#include <functional>

// The row's command decides which branch of fillMenu() handles it. The fields are filled by
// position in the table, so a new one belongs at the end or every row after it shifts its meaning.
struct ApplicationMenus::Item
{
    // A command name, a separator, a dynamic part of the menu, or a submenu.
    QString command;
    // Key of the localized title. It is null for separators and for the window list, whose
    // branches in fillMenu() do not read it.
    const char *titleKey;
    // A standard key becomes the platform's first binding for it, and stays empty where the
    // platform has none.
    QKeySequence shortcut;
    // Left out of the menu when no responder answers it (a link without an address).
    bool optional = false;
    // Read for Submenu rows alone. Those rows spell out "false" for optional just to reach this
    // field.
    std::vector<Item> submenu{};
};

namespace {

using MenuItem = ApplicationMenus::Item;

// Markers that begin with "@" stand for parts of a menu rather than commands. commands() drops
// them by that first character, so a real command name must not start with it.
const QString OpenRecentMenu = QStringLiteral("@openRecent");
const QString WindowList = QStringLiteral("@windows");
const QString Separator = QStringLiteral("-");

// Also starts with "@", so commands() has to test for it before the general "@" test, or the
// commands inside submenus would be lost.
const QString Submenu = QStringLiteral("@submenu");
const QString LayoutsMenu = QStringLiteral("@layouts");

// The key equivalents of a command: its standard one first, then those of
// the one table of them (several on a line, apart by "; ").
QList<QKeySequence> shortcutsFor(const MenuItem &item)
{
    // The order matters: Qt takes the first sequence of an action as its primary one, which is the
    // one a menu shows beside the title.
    QList<QKeySequence> shortcuts;
    if (!item.shortcut.isEmpty())
        shortcuts.append(item.shortcut);
    // The lookup uses the command name as its key in the "MenuShortcuts" strings. Getting the name
    // itself back is taken to mean that the command has no entry there.
    const QString sequences = localizedString(item.command, QStringLiteral("MenuShortcuts"));
    if (sequences != item.command)
        shortcuts.append(QKeySequence::listFromString(sequences, QKeySequence::PortableText));
    return shortcuts;
}

// One top-level menu of the bar. Its rows may nest further menus through Submenu.
struct Menu
{
    const char *titleKey;
    std::vector<MenuItem> items;
    // A menu for the program's developers, there only with "ShowDebugMenu".
    bool debugging = false;
};

// Rows stand in the order the menus show them. A number after the colon is part of the command's
// name: "switchToInspectorPane:3" must match, character for character, the name under which
// ApplicationPanels adds the command for pane 3.
const QList<Menu> &menuTable()
{
    // Built at the first call and kept for the whole run, so the windows' menu bars and commands()
    // read the same rows.
    static const QList<Menu> menus{
        {"FileMenu",
         {
             {QStringLiteral("newDocument:"), "NewDocumentMenuItem", QKeySequence::New},
             {QStringLiteral("alternateNewDocument:"), "NewFromTemplateMenuItem", {}},
             {QStringLiteral("openDocument:"), "OpenDocumentMenuItem", QKeySequence::Open},
             {OpenRecentMenu, "OpenRecentMenu", {}},
             {Separator, nullptr, {}},
             {QStringLiteral("performClose:"), "CloseMenuItem", QKeySequence::Close},
             {QStringLiteral("saveDocument:"), "SaveMenuItem", QKeySequence::Save},
             {QStringLiteral("saveDocumentAs:"), "SaveAsMenuItem", QKeySequence::SaveAs},
             {QStringLiteral("revertDocumentToSaved:"), "RevertMenuItem", {}},
             {QStringLiteral("exportDocumentAs:"), "ExportAsMenuItem", {}},
             {Submenu, "ExportMenu", {}, false,
              {
                  {QStringLiteral("exportEventsToFile:"), "ExportEventsFileMenuItem", {}},
                  {QStringLiteral("exportToHtml:"), "ExportWebPagesMenuItem", {}},
                  {QStringLiteral("publishToWeb:"), "PublishWebPagesMenuItem", {}},
              }},
             {Submenu, "ImportMenu", {}, false,
              {
                  {QStringLiteral("importEventsFromFile:"), "ImportEventsFileMenuItem", {}},
                  {QStringLiteral("importFromiCal:"), "ImportCalendarFilesMenuItem", {}},
                  {QStringLiteral("importBDaysFromAddrBook:"), "ImportBirthdaysMenuItem", {}},
                  {QStringLiteral("importFromCalendarServer:"), "ImportCalendarServerMenuItem", {}},
                  {QStringLiteral("importBirthdaysFromServer:"), "ImportBirthdaysServerMenuItem", {}},
                  {QStringLiteral("importHolidays:"), "ImportHolidaysMenuItem", {}},
                  {Separator, nullptr, {}},
                  {QStringLiteral("importFromOrvane45:"), "ImportPreviousVersionMenuItem", {}},
                  {QStringLiteral("importFromOrvane4EventTextFile:"), "ImportOldEventTextMenuItem", {}},
                  {QStringLiteral("importImagesFromClassicResourceFile:"), "ImportClassicPicturesMenuItem", {}},
                  {Separator, nullptr, {}},
                  {QStringLiteral("copyImages:"), "CopyImagesMenuItem", {}},
              }},
             {QStringLiteral("createTemplate:"), "SaveAsTemplateMenuItem", {}},
             {Separator, nullptr, {}},
             {QStringLiteral("runPageLayout:"), "PageSetupMenuItem", {}},
             {QStringLiteral("printDocument:"), "PrintMenuItem", QKeySequence::Print},
             {Separator, nullptr, {}},
             {QStringLiteral("terminate:"), "QuitMenuItem", QKeySequence::Quit},
         }},
        {"EditMenu",
         {
             {QStringLiteral("undo:"), "Undo", QKeySequence::Undo},
             {QStringLiteral("redo:"), "Redo", QKeySequence::Redo},
             {Separator, nullptr, {}},
             {QStringLiteral("cut:"), "CutMenuItem", QKeySequence::Cut},
             {QStringLiteral("copy:"), "CopyMenuItem", QKeySequence::Copy},
             {QStringLiteral("paste:"), "PasteMenuItem", QKeySequence::Paste},
             // The views take Delete and Backspace themselves, with their own rules for modifiers.
             {QStringLiteral("delete:"), "DeleteMenuItem", {}},
             {QStringLiteral("selectAll:"), "SelectAllEditMenuItem", QKeySequence::SelectAll},
             {QStringLiteral("selectNone:"), "SelectNoneMenuItem", {}},
             {Separator, nullptr, {}},
             {QStringLiteral("setDefaultElementAppearance:"), "SetDefaultGenericElementAppearanceMenuTitle", {}},
             {QStringLiteral("resetDefaultElementAppearance:"), "ResetDefaultGenericElementAppearanceMenuTitle", {}},
             {QStringLiteral("setElementToDefaultAppearance:"), "SetGenericElementToDefaultAppearanceMenuTitle", {}},
             {Separator, nullptr, {}},
             {QStringLiteral("openPreferences:"), "PreferencesMenuItem", {}},
         }},
        {"InsertMenu",
         {
             {QStringLiteral("newCalendarEvent:"), "InsertNewEventMenuItem", {}},
             {Separator, nullptr, {}},
             {QStringLiteral("addCalendarElement:2"), "InsertMonthGridMenuItem", {}},
             {QStringLiteral("addCalendarElement:6"), "InsertMiniCalendarsMenuItem", {}},
             {QStringLiteral("addCalendarElement:5"), "InsertNoteMenuItem", {}},
             {QStringLiteral("addCalendarElement:7"), "InsertPictureMenuItem", {}},
         }},
        {"ArrangeMenu",
         {
             {QStringLiteral("moveSelectionForward:"), "BringForwardMenuItem", {}},
             {QStringLiteral("moveSelectionToFront:"), "BringToFrontMenuItem", {}},
             {QStringLiteral("moveSelectionBackward:"), "SendBackwardMenuItem", {}},
             {QStringLiteral("moveSelectionToBack:"), "SendToBackMenuItem", {}},
             {Separator, nullptr, {}},
             {QStringLiteral("centerHorizOnLayout:"), "CenterHorizOnLayoutMenuItem", {}},
             {QStringLiteral("centerVertOnLayout:"), "CenterVertOnLayoutMenuItem", {}},
             {QStringLiteral("centerHorizOnPage:"), "CenterHorizOnPageMenuItem", {}},
             {QStringLiteral("centerVertOnPage:"), "CenterVertOnPageMenuItem", {}},
             {Separator, nullptr, {}},
             {QStringLiteral("alignLeftEdges:"), "AlignLeftEdgesMenuItem", {}},
             {QStringLiteral("alignRightEdges:"), "AlignRightEdgesMenuItem", {}},
             {QStringLiteral("alignTopEdges:"), "AlignTopEdgesMenuItem", {}},
             {QStringLiteral("alignBottomEdges:"), "AlignBottomEdgesMenuItem", {}},
             {QStringLiteral("alignCentersVert:"), "AlignCentersVertMenuItem", {}},
             {QStringLiteral("alignCentersHoriz:"), "AlignCentersHorizMenuItem", {}},
         }},
        {"ViewMenu",
         {
             {QStringLiteral("zoomIn:"), "ZoomInMenuItem", QKeySequence::ZoomIn},
             {QStringLiteral("zoomOut:"), "ZoomOutMenuItem", QKeySequence::ZoomOut},
             {Separator, nullptr, {}},
             {QStringLiteral("previousLayoutInterval:"), "PreviousMonthInterval", {}},
             {QStringLiteral("nextLayoutInterval:"), "NextMonthInterval", {}},
             {QStringLiteral("goToToday:"), "GoToToday", {}},
             {QStringLiteral("goToDate:"), "GoToDate", {}},
             {QStringLiteral("setDocumentOpenBehavior:"), "OpenOnTodayMenuItem", {}},
             {Separator, nullptr, {}},
             {LayoutsMenu, "LayoutsMenu", {}},
             {QStringLiteral("previousCalendarLayout:"), "PreviousLayoutMenuItem", {}},
             {QStringLiteral("nextCalendarLayout:"), "NextLayoutMenuItem", {}},
             {QStringLiteral("renameCalendarLayout:"), "RenameLayoutString", {}},
             {QStringLiteral("applyTemplateToCurrLayout:"), "ApplyTemplateMenuItem", {}},
             {Separator, nullptr, {}},
             {QStringLiteral("toggleEventsList:"), "ShowEventsListMenuItem", {}},
             {QStringLiteral("toggleShowPrintBoundaries:"), "ShowPrintBoundaries", {}},
             {QStringLiteral("toggleRulers:"), "ShowRulers", {}},
             {QStringLiteral("toggleMediaBrowser:"), "ShowMediaBrowser", {}},
         }},
        {"FormatMenu",
         {
             {QStringLiteral("toggleFontPanel:"), "ShowFontsMenuItem", {}},
             {QStringLiteral("toggleColorPanel:"), "ShowColorsMenuItem", {}},
             {Separator, nullptr, {}},
             {Submenu, "TitleAlignmentMenu", {}, false,
              {
                  {QStringLiteral("alignLeft:"), "AlignLeftMenuItem", {}},
                  {QStringLiteral("alignCenter:"), "AlignCenterMenuItem", {}},
                  {QStringLiteral("alignRight:"), "AlignRightMenuItem", {}},
                  {QStringLiteral("alignJustified:"), "AlignJustifiedMenuItem", {}},
              }},
             {QStringLiteral("changePicture:"), "ChangePictureMenuItem", {}},
         }},
        {"WindowMenu",
         {
             {QStringLiteral("performMiniaturize:"), "MinimizeMenuItem", {}},
             {QStringLiteral("performZoom:"), "ZoomWindowMenuItem", {}},
             {Separator, nullptr, {}},
             {QStringLiteral("toggleInspector:"), "ShowInspector", {}},
             {QStringLiteral("newInspector:"), "NewInspectorMenuItem", {}},
             {QStringLiteral("moveKeyboardToInspector:"), "MoveKeyboardToInspectorMenuItem", {}},
             {Submenu, "InspectorPanesMenu", {}, false,
              {
                  {QStringLiteral("switchToInspectorPane:0"), "InspectorPaneCalendar", {}},
                  {QStringLiteral("switchToInspectorPane:1"), "InspectorPaneEvent", {}},
                  {QStringLiteral("switchToInspectorPane:2"), "InspectorPaneElement", {}},
                  {QStringLiteral("switchToInspectorPane:3"), "InspectorPaneGrid", {}},
                  {QStringLiteral("switchToInspectorPane:4"), "InspectorPaneDay", {}},
                  {Separator, nullptr, {}},
                  {QStringLiteral("switchToPreviousInspectorPane:"), "PreviousInspectorPaneMenuItem", {}},
                  {QStringLiteral("switchToNextInspectorPane:"), "NextInspectorPaneMenuItem", {}},
                  {QStringLiteral("switchToPreviousInspectorTab:"), "PreviousInspectorTabMenuItem", {}},
                  {QStringLiteral("switchToNextInspectorTab:"), "NextInspectorTabMenuItem", {}},
                  {Separator, nullptr, {}},
                  {QStringLiteral("toggleInspectorAutoSwitch:"), "InspectorAutoSwitchMenuItem", {}},
                  {QStringLiteral("toggleInspectorHelp:"), "ShowInspectorHelp", {}},
                  {QStringLiteral("toggleInspectorPaneButtonIcons:"), "ShowTextOnPaneButtons", {}},
              }},
             {Separator, nullptr, {}},
             {QStringLiteral("arrangeInFront:"), "BringAllToFrontMenuItem", {}},
             {WindowList, nullptr, {}},
         }},
        {"HelpMenu",
         {
             {QStringLiteral("openDocumentation:"), "ManualMenuItem", QKeySequence::HelpContents},
             {QStringLiteral("openQuickStart:"), "QuickStartMenuItem", {}},
             {Separator, nullptr, {}},
             {QStringLiteral("visitSupportSite:"), "SupportSiteMenuItem", {}, true},
             {QStringLiteral("visitOnlineHowToSite:"), "OnlineHowToMenuItem", {}, true},
             {QStringLiteral("sendEMailHelp:"), "EMailHelpMenuItem", {}, true},
             {Separator, nullptr, {}},
             {QStringLiteral("checkForUpdates:"), "CheckForUpdatesMenuItem", {}, true},
             {QStringLiteral("aboutOrvane:"), "AboutMenuItem", {}, true},
         }},
        {"DebugMenu",
         {
             {QStringLiteral("debug_toggleCacheImageDrawing:"), "DebugCachedDrawingMenuItem", {}},
             {QStringLiteral("debug_SignalCalendarLayouts:"), "DebugSignalLayoutsMenuItem", {}},
             {QStringLiteral("debug_RefreshMediaBrowser:"), "DebugRefreshPictureBrowserMenuItem", {}},
             {Separator, nullptr, {}},
             {QStringLiteral("debug_toggleAllShadowDrawingInLayout:"), "DebugShadowDrawingMenuItem", {}},
             {QStringLiteral("debug_DumpRegisteredObjectsGraph:"), "DebugRegisteredObjectsMenuItem", {}},
             {QStringLiteral("debug_DumpInsertedObjectsGraph:"), "DebugInsertedObjectsMenuItem", {}},
             {QStringLiteral("debug_DumpUpdatedObjectsGraph:"), "DebugUpdatedObjectsMenuItem", {}},
             {QStringLiteral("debug_DumpDeletedObjectsGraph:"), "DebugDeletedObjectsMenuItem", {}},
             {QStringLiteral("debug_DumpObjectStats:"), "DebugObjectCountsMenuItem", {}},
         },
         true},
    };
    return menus;
}

} // namespace

// Meant to run once for a window, as AppDelegate does when one opens: the menus are appended to
// the bar, so a second call would add them all again.
void ApplicationMenus::install(CalendarWindow &window, CalendarDocumentController &controller)
{
    QMenuBar *bar = window.menuBar();
    // Read as the window's menus are built, so a change of the setting shows in windows opened
    // afterwards and leaves existing menu bars as they are.
    const bool showsDebugMenu = UserSettings::standard().boolForKey(QStringLiteral("ShowDebugMenu"));
    for (const Menu &description : menuTable()) {
        if (description.debugging && !showsDebugMenu)
            continue;
        fillMenu(*bar->addMenu(ovString(QLatin1String(description.titleKey))), description.items, window, controller);
    }
}

// Adds the rows to the menu and connects its opening and closing. The handlers keep references to
// the window and the controller, so both must outlive the showing of the menu.
void ApplicationMenus::fillMenu(QMenu &menu, const std::vector<Item> &items, CalendarWindow &window,
                                CalendarDocumentController &controller)
{
    // Stays null unless this very menu has a WindowList row, so the opening handler below lists
    // windows in that menu and no other.
    QMenu *windowList = nullptr;
    for (const MenuItem &item : items) {
        if (item.command == Separator) {
            // Optional rows left out can bring two separators together, as in the Help menu when
            // none of its three site commands has a responder. QMenu by default shows such
            // neighbours as one.
            menu.addSeparator();
        } else if (item.command == Submenu) {
            // The recursive call gives the submenu its own handlers, so its items are validated
            // when it opens itself, not when its parent does.
            fillMenu(*menu.addMenu(ovString(QLatin1String(item.titleKey))), item.submenu, window, controller);
        } else if (item.command == OpenRecentMenu) {
            QMenu *recent = menu.addMenu(ovString(QLatin1String(item.titleKey)));
            // Filled on each opening rather than now, because the list changes while the window
            // lives. This menu does not pass through fillMenu(), so fillOpenRecentMenu() has to
            // set the enabled state of its items itself.
            QObject::connect(recent, &QMenu::aboutToShow, recent,
                             [recent, &controller] { fillOpenRecentMenu(*recent, controller); });
        } else if (item.command == LayoutsMenu) {
            // The document's layouts, each switching to its layout, with adding and removing.
            QMenu *layouts = window.document().layoutsController()->layoutMenu(&menu);
            layouts->setTitle(ovString(QLatin1String(item.titleKey)));
            // addMenu() puts the layouts in their place among the rows but does not take ownership
            // of a menu made elsewhere.
            menu.addMenu(layouts);
        } else if (item.command == WindowList) {
            // Nothing is added at this point. fillWindowMenu() appends its entries at the end of
            // the menu, so this row has to be the last one for table and menu to agree.
            windowList = &menu;
        } else if (!item.optional || window.router().respondsTo(item.command)) {
            // An optional command needs its responder by the time the window opens, for this is
            // decided once. A command that is not optional gets its item regardless, and
            // validate() greys it while it cannot run.
            QAction *action = menu.addAction(ovString(QLatin1String(item.titleKey)));
            // The name kept here is what commandOf() reads back; validate() and the closing
            // handler recognize command items by it.
            action->setData(item.command);
            action->setShortcuts(shortcutsFor(item));
            const QString command = item.command;
            // With the window as context, the connection ends when the window is destroyed.
            QObject::connect(action, &QAction::triggered, &window,
                             [&window, command] { window.router().perform(command); });
        }
    }
    // A pointer, so that the handlers hold their own copy of it after this call has returned.
    QMenu *shown = &menu;
    QObject::connect(shown, &QMenu::aboutToShow, shown, [shown, windowList, &window, &controller] {
        // Validation comes before the mnemonics because it can replace an item's text, and the
        // mnemonics have to suit the text that will be seen.
        validate(*shown, window);
        MenuMnemonics::assign(*shown);
        if (windowList)
            fillWindowMenu(*windowList, controller);
    });
    // Closed, every item takes its key again; the router decides when it runs.
    QObject::connect(shown, &QMenu::aboutToHide, shown, [shown] {
        // Qt ignores the shortcut of a disabled action. If Copy was greyed as the menu opened, its
        // key would stay dead after something was selected, until the menu was opened again.
        // Separators, submenus and window entries have no command and keep their state.
        for (QAction *action : shown->actions())
            if (!commandOf(*action).isEmpty())
                action->setEnabled(true);
    });
}

// Goes by the table and not by any window: the debug menu's commands and the optional ones are
// included even where no menu shows them.
QStringList ApplicationMenus::commands()
{
    QStringList names;
    // A std::function, because the lambda has to call itself by name for submenus. For the File
    // menu it yields "openDocument:" and then "performClose:", passing over the recent documents
    // and the separator between them.
    std::function<void(const std::vector<Item> &)> collect = [&](const std::vector<Item> &items) {
        for (const MenuItem &item : items) {
            if (item.command == Submenu)
                collect(item.submenu);
            else if (!item.command.startsWith(QLatin1Char('@')) && item.command != Separator)
                names << item.command;
        }
    };
    for (const Menu &menu : menuTable())
        collect(menu.items);
    return names;
}

QString ApplicationMenus::commandOf(const QAction &action)
{
    // An action whose data was never set holds an invalid QVariant, which turns into an empty
    // string. That is how separators and submenu titles come out as having no command.
    return action.data().toString();
}

// Brings the command items of one menu up to date with the router. It does not descend into
// submenus, which are validated as they open.
void ApplicationMenus::validate(QMenu &menu, const CalendarWindow &window)
{
    for (QAction *action : menu.actions()) {
        const QString command = commandOf(*action);
        // Entries of the window list also stop here, which leaves the ticks set by
        // fillWindowMenu() alone.
        if (command.isEmpty())
            continue;
        const CommandState state = window.router().validate(command);
        action->setEnabled(state.enabled);
        // Without a title the text stays as last set. "toggleInspector:" starts with the table's
        // "ShowInspector" and is given "HideInspector" here while a single inspector is shown.
        if (state.title)
            action->setText(*state.title);
        // No value means a plain item, false a tickable item without its tick, true one with it.
        // Qt flips the tick of a checkable action by itself when it is chosen, so setting it on
        // each opening restores what the router reports.
        action->setCheckable(state.checked.has_value());
        action->setChecked(state.checked.value_or(false));
    }
}

// Lists the recent documents, followed by the item that clears them. The states come from the
// application's own commands, not from the router of a window.
void ApplicationMenus::fillOpenRecentMenu(QMenu &menu, CalendarDocumentController &controller)
{
    // Removes what the last opening added; otherwise the entries would double each time.
    menu.clear();
    const CommandTable &commands = controller.applicationCommands();
    // A recent document opens when Open could.
    const bool opens = commands.validate(QStringLiteral("openDocument:")).enabled;
    for (const QString &path : controller.recentDocuments().paths()) {
        // A document is a directory on disk, so a path that is missing or is a plain file gets no
        // entry. The recent list itself is not changed: a document on an unmounted volume is
        // listed again once the volume is back.
        if (!QFileInfo(path).isDir())
            continue;
        // The title drops just the last suffix, so a directory "Plan.2.x" reads "Plan.2". The path
        // is captured by value because the loop's reference does not outlast this call.
        QAction *item = menu.addAction(QFileInfo(path).completeBaseName(), &controller,
                                       [&controller, path] { controller.openDocumentShowingErrors(path); });
        item->setToolTip(path);
        item->setEnabled(opens);
    }
    menu.addSeparator();
    QAction *clear = menu.addAction(ovString(QStringLiteral("ClearRecentMenuItem")));
    // The command requires a stored path, not a listed one, so clearing stays possible when every
    // recent document is missing from disk.
    clear->setEnabled(commands.validate(QStringLiteral("clearRecentDocuments:")).enabled);
    QObject::connect(clear, &QAction::triggered, &controller,
                     [&commands] { commands.perform(QStringLiteral("clearRecentDocuments:")); });
}

// Replaces the window entries at the end of the menu and leaves the fixed items in place, which is
// why QMenu::clear() would not do here.
void ApplicationMenus::fillWindowMenu(QMenu &menu, CalendarDocumentController &controller)
{
    // This object name marks the entries added here, so the next opening can tell them from the
    // table's items.
    const QString listed = QStringLiteral("windowListItem");
    // actions() returns a list of its own, so deleting an action, which also takes it out of the
    // menu, does not disturb the loop.
    for (QAction *action : menu.actions())
        if (action->objectName() == listed)
            delete action;
    // The separator carries the mark too, or one more would be left behind at each opening.
    menu.addSeparator()->setObjectName(listed);
    for (CalendarWindow *window : controller.windows()) {
        QAction *item = menu.addAction(DocumentLifecycle::displayName(window->document()), window, [window] {
            // A minimized window has to be shown again before it can be raised and given the
            // keyboard.
            window->showNormal();
            window->raise();
            window->activateWindow();
        });
        // Without the mark the entry would survive the next opening and stand beside its
        // replacement.
        item->setObjectName(listed);
        item->setCheckable(true);
        // The tick reflects the moment of opening; it needs no updating afterwards because the
        // entries are rebuilt next time.
        item->setChecked(window->isActiveWindow());
    }
}
