/*
 * Checks the menu bar of a document window: which commands its items send, when they are enabled,
 * what they are called, and that shortcuts and mnemonics do not clash. The helpers find an item by
 * the command that ApplicationMenus::commandOf reads from it, not by its title, which can change
 * with the state. Menus are never popped up; emitting aboutToShow stands for opening one and
 * brings its items up to date. A test therefore changes the document, finishes the event loop
 * turn, opens the menu again and only then reads the items.
 */
#include "ShellFixture.h"

#include "app/ApplicationMenus.h"
#include "document/CalendarLayout.h"
#include "document/LayoutZoom.h"
#include "document/commands/ElementType.h"
#include "editing/window/EventListSplit.h"
#include "editing/window/EventListWindowPart.h"
#include "elements/items/Note.h"
#include "platform/strings/LocalizedString.h"

#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <functional>

namespace {

// The title is compared with its mnemonic mark, so callers pass "&File" and not "File". Gives null
// when no menu matches, which the caller has to check.
QMenu *menuTitled(CalendarWindow &window, const QString &title)
{
    for (QAction *action : window.menuBar()->actions())
        if (action->menu() && action->text() == title)
            return action->menu();
    return nullptr;
}

// Looks at the menu's own items and does not go down into submenus; itemAnywhere below does that.
QAction *itemSending(QMenu &menu, const QString &command)
{
    for (QAction *action : menu.actions())
        if (ApplicationMenus::commandOf(*action) == command)
            return action;
    return nullptr;
}

// What the user sees of the menu as it opens.
void open(QMenu &menu)
{
    // Runs what is connected to the signal without showing a popup, which would need a real screen
    // position and a way to close it again.
    Q_EMIT menu.aboutToShow();
}

} // namespace

TEST_F(ShellTest, MenusSendTheirCommandsThroughTheWindowsRouterAndShowItsState)
{
    launch({packagePath(QStringLiteral("Year"))});
    CalendarWindow &window = *windows().first();
    CalendarLayout *layout = window.document().currentLayout();
    // Pages count from 0, so 11 is the last month's page. Finishing the turn keeps this change
    // apart from the later step to page 10: the undo below goes back to 11 and not to the page the
    // file opened on.
    layout->setCurrentPage(11);
    EventLoopTurn::finish();
    QMenu *file = menuTitled(window, QStringLiteral("&File"));
    QMenu *edit = menuTitled(window, QStringLiteral("&Edit"));
    QMenu *view = menuTitled(window, QStringLiteral("&View"));
    QMenu *windowMenu = menuTitled(window, QStringLiteral("&Window"));
    ASSERT_TRUE(file && edit && view && windowMenu);

    open(*view);
    QAction *next = itemSending(*view, QStringLiteral("nextLayoutInterval:"));
    QAction *previous = itemSending(*view, QStringLiteral("previousLayoutInterval:"));
    EXPECT_FALSE(next->isEnabled()) << "on the last page";
    EXPECT_EQ(next->text().remove(QLatin1Char('&')), QStringLiteral("Next Month"));
    EXPECT_TRUE(previous->isEnabled());
    // The menu counts as closed from here on, so the two triggers stand for key presses. Whatever
    // state the items have while closed, Next must leave the page at 11 and Previous must still
    // work.
    Q_EMIT view->aboutToHide();
    next->trigger();
    EXPECT_EQ(layout->currentPage(), 11) << "its key equivalent does nothing either";
    previous->trigger();
    EventLoopTurn::finish();
    EXPECT_EQ(layout->currentPage(), 10);

    open(*edit);
    QAction *undo = itemSending(*edit, QStringLiteral("undo:"));
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_TRUE(undo->text().startsWith(QStringLiteral("&Undo "))) << undo->text().toStdString();
    undo->trigger();
    EXPECT_EQ(layout->currentPage(), 11);

    open(*file);
    // The undo took back the step to page 10 but not the earlier move to page 11, so the document
    // still differs from its file.
    EXPECT_TRUE(itemSending(*file, QStringLiteral("revertDocumentToSaved:"))->isEnabled()) << "edited, with a file";
    EXPECT_TRUE(itemSending(*file, QStringLiteral("newDocument:"))->isEnabled()) << "the application answers";
    itemSending(*file, QStringLiteral("newDocument:"))->trigger();
    ASSERT_EQ(windows().size(), 2);

    // The Window menu lists the documents; the recent documents the package.
    open(*windowMenu);
    QStringList listed;
    for (QAction *action : windowMenu->actions())
        if (action->objectName() == QStringLiteral("windowListItem") && !action->isSeparator())
            listed << action->text();
    EXPECT_EQ(listed, (QStringList{QStringLiteral("Year"), QStringLiteral("Untitled")}));
    QMenu *recent = nullptr;
    // The submenu's own item is found by its localized title, as it is an entry that opens a menu
    // and not one looked up by a command.
    for (QAction *action : file->actions())
        if (action->menu() && action->text() == ovString(QStringLiteral("OpenRecentMenu")))
            recent = action->menu();
    ASSERT_TRUE(recent);
    open(*recent);
    ASSERT_FALSE(recent->actions().isEmpty());
    EXPECT_EQ(recent->actions().first()->text(), QStringLiteral("Year"));

    // While a dialog runs nothing new opens behind it.
    QDialog dialog(&window);
    // Modality has to be set before show(), as Qt applies it when the dialog is shown.
    dialog.setModal(true);
    dialog.show();
    // Opened again because the items keep the state of the last opening; the same goes for the
    // recent documents and for the check after the dialog is hidden.
    open(*file);
    for (const QString &command : {QStringLiteral("newDocument:"), QStringLiteral("alternateNewDocument:"),
                                   QStringLiteral("openDocument:")})
        EXPECT_FALSE(itemSending(*file, command)->isEnabled()) << command.toStdString();
    open(*recent);
    EXPECT_FALSE(recent->actions().first()->isEnabled());
    dialog.hide();
    open(*file);
    EXPECT_TRUE(itemSending(*file, QStringLiteral("openDocument:"))->isEnabled());
}

namespace {

// Every command item of the menu bar, submenus included.
QList<QAction *> commandItems(const QMenuBar &bar)
{
    // Walks the menus with a queue: the items of all top-level menus come first, then those of
    // their submenus. An entry that holds a submenu is queued and not listed, and entries without
    // a command, such as separators, are left out. Nothing is opened here, so the items are as
    // they stand at the time of the call.
    QList<QAction *> items;
    QList<QMenu *> menus;
    for (QAction *action : bar.actions())
        if (action->menu())
            menus << action->menu();
    while (!menus.isEmpty()) {
        QMenu *menu = menus.takeFirst();
        for (QAction *action : menu->actions()) {
            if (action->menu())
                menus << action->menu();
            else if (!ApplicationMenus::commandOf(*action).isEmpty())
                items << action;
        }
    }
    return items;
}

// Where several items send the same command, the first in the order of commandItems is taken.
QAction *itemAnywhere(const QMenuBar &bar, const QString &command)
{
    for (QAction *action : commandItems(bar))
        if (ApplicationMenus::commandOf(*action) == command)
            return action;
    return nullptr;
}

// The menu an item is in, opened as the user opens it.
QAction *opened(const QMenuBar &bar, const QString &command)
{
    QAction *item = itemAnywhere(bar, command);
    // An action can belong to other objects than menus, hence the cast; each menu that holds the
    // item is opened. An unknown command gives null, and nothing is opened.
    if (item)
        for (QObject *owner : item->associatedObjects())
            if (auto *menu = qobject_cast<QMenu *>(owner))
                open(*menu);
    return item;
}

// What a US keyboard sends for the sequence: Shift with a key that has a
// shifted symbol arrives as that symbol, so "Ctrl+Shift+-" and "Ctrl+_" are
// one press.
QKeySequence pressSent(const QKeySequence &sequence)
{
    // Letters are missing on purpose of the mapping: Ctrl+Shift+C keeps its Shift and so stays a
    // different press from Ctrl+C.
    static const QHash<Qt::Key, Qt::Key> shifted{
        {Qt::Key_Minus, Qt::Key_Underscore},     {Qt::Key_Equal, Qt::Key_Plus},
        {Qt::Key_BracketLeft, Qt::Key_BraceLeft}, {Qt::Key_BracketRight, Qt::Key_BraceRight},
        {Qt::Key_Comma, Qt::Key_Less},           {Qt::Key_Period, Qt::Key_Greater},
        {Qt::Key_Semicolon, Qt::Key_Colon},      {Qt::Key_Apostrophe, Qt::Key_QuoteDbl},
        {Qt::Key_Slash, Qt::Key_Question},       {Qt::Key_Backslash, Qt::Key_Bar},
        {Qt::Key_QuoteLeft, Qt::Key_AsciiTilde},
    };
    // Looks at the first chord of the sequence alone.
    const QKeyCombination first = sequence[0];
    const Qt::KeyboardModifiers modifiers = first.keyboardModifiers();
    // Shift is dropped once the symbol stands for it: Ctrl+Shift+= becomes Ctrl++, the same value
    // that a shortcut written as Ctrl++ has.
    if (modifiers.testFlag(Qt::ShiftModifier) && shifted.contains(first.key()))
        return QKeySequence(QKeyCombination(modifiers & ~Qt::ShiftModifier, shifted.value(first.key())));
    return sequence;
}

} // namespace

TEST_F(ShellTest, EveryKeyEquivalentIsBoundOnceAndTheStandardOnesAreThere)
{
    launch({packagePath(QStringLiteral("Year"))});
    const QMenuBar &bar = *windows().first()->menuBar();
    // The first table is keyed by the shortcut as it is written, the second by the press it
    // amounts to. Ctrl+_ and Ctrl+Shift+- would pass the first and clash in the second. The clash
    // counts even when both belong to the same command, so an item may not list two spellings of
    // one press.
    QHash<QKeySequence, QString> bound;
    QHash<QKeySequence, QString> pressed;
    for (QAction *action : commandItems(bar)) {
        const QString command = ApplicationMenus::commandOf(*action);
        for (const QKeySequence &shortcut : action->shortcuts()) {
            EXPECT_FALSE(bound.contains(shortcut)) << shortcut.toString().toStdString() << " for "
                                                   << command.toStdString() << " and "
                                                   << bound.value(shortcut).toStdString();
            bound.insert(shortcut, command);
            // Two sequences of one press leave it ambiguous: it runs nothing.
            const QKeySequence press = pressSent(shortcut);
            EXPECT_FALSE(pressed.contains(press)) << shortcut.toString().toStdString() << " for "
                                                  << command.toStdString() << " is pressed like a key of "
                                                  << pressed.value(press).toStdString();
            pressed.insert(press, command);
        }
    }
    // QKeySequence made from a standard key holds the platform's primary binding alone, so further
    // ones, such as Ctrl+= for zooming in, are checked by name below. A key that nothing is bound
    // to gives an empty command from value() and fails the comparison too.
    const QList<std::pair<QKeySequence::StandardKey, QString>> standard{
        {QKeySequence::New, QStringLiteral("newDocument:")},       {QKeySequence::Open, QStringLiteral("openDocument:")},
        {QKeySequence::Save, QStringLiteral("saveDocument:")},     {QKeySequence::Print, QStringLiteral("printDocument:")},
        {QKeySequence::Undo, QStringLiteral("undo:")},             {QKeySequence::Redo, QStringLiteral("redo:")},
        {QKeySequence::Cut, QStringLiteral("cut:")},               {QKeySequence::Copy, QStringLiteral("copy:")},
        {QKeySequence::Paste, QStringLiteral("paste:")},           {QKeySequence::SelectAll, QStringLiteral("selectAll:")},
        {QKeySequence::ZoomIn, QStringLiteral("zoomIn:")},         {QKeySequence::Close, QStringLiteral("performClose:")},
    };
    for (const auto &[key, command] : standard)
        EXPECT_EQ(bound.value(QKeySequence(key)), command)
            << command.toStdString();
    // The others come from the one table of them.
    EXPECT_EQ(bound.value(QKeySequence(QStringLiteral("Ctrl+Alt+N"))), QStringLiteral("newCalendarEvent:"));
    EXPECT_EQ(bound.value(QKeySequence(QStringLiteral("Ctrl+Shift+C"))), QStringLiteral("toggleColorPanel:"));
    EXPECT_EQ(bound.value(QKeySequence(QStringLiteral("Ctrl+="))), QStringLiteral("zoomIn:"));
    // Looked up by its written form and not by its press: an item bound to Ctrl+_ instead would
    // fail here.
    EXPECT_EQ(bound.value(QKeySequence(QStringLiteral("Ctrl+Shift+-"))), QStringLiteral("zoomOut:"));
}

TEST_F(ShellTest, TheZoomKeysWithAndWithoutShiftZoomThePage)
{
    launch({packagePath(QStringLiteral("Year"))});
    CalendarWindow &window = *windows().first();
    // Shortcuts go to the active window, so the key presses below would do nothing before the
    // activation has come through.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const CalendarLayout &layout = *window.document().currentLayout();
    const double start = layout.scale();
    const double in = zoomedIn(start);
    // The presses go in and out by turns, so each has to change the scale: one that did nothing
    // would leave the value of the press before it and fail. The comparison is exact, which means
    // that zooming out has to land on the very scale the zooming in started from.
    const struct
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        double scale;
    } presses[]{{Qt::Key_Equal, Qt::ControlModifier, in},
                {Qt::Key_Minus, Qt::ControlModifier | Qt::ShiftModifier, start},
                {Qt::Key_Plus, Qt::ControlModifier, in},
                {Qt::Key_Minus, Qt::ControlModifier, start}};
    for (const auto &press : presses) {
        SCOPED_TRACE(QKeySequence(press.modifiers | press.key).toString().toStdString());
        QTest::keyClick(&window, press.key, press.modifiers);
        EXPECT_EQ(layout.scale(), press.scale);
    }
}

TEST_F(ShellTest, EachOpenedMenuGivesEveryItemItsOwnMnemonic)
{
    launch({packagePath(QStringLiteral("Year"))});
    const QMenuBar &bar = *windows().first()->menuBar();
    // Letters of the menu bar are kept apart from those inside a menu, so a letter may be used
    // once in the bar and once more in each menu.
    QSet<QChar> titles;
    for (QAction *action : bar.actions()) {
        if (!action->menu())
            continue;
        // The mnemonic is the character after the first ampersand. Case is ignored, so "&Save" and
        // "&style" would clash.
        const qsizetype mark = action->text().indexOf(QLatin1Char('&'));
        ASSERT_GE(mark, 0) << action->text().toStdString();
        EXPECT_FALSE(titles.contains(action->text()[mark + 1].toLower())) << action->text().toStdString();
        titles.insert(action->text()[mark + 1].toLower());

        QMenu &menu = *action->menu();
        // Opened before the items are read, as opening can change their titles and with them their
        // letters. A submenu's title is checked among these items, but the submenu itself is not
        // opened.
        open(menu);
        QSet<QChar> letters;
        for (QAction *item : menu.actions()) {
            // Entries of the window list carry the names of documents, so their letters are not
            // the menu's to choose.
            if (item->isSeparator() || item->objectName() == QStringLiteral("windowListItem"))
                continue;
            const qsizetype at = item->text().indexOf(QLatin1Char('&'));
            ASSERT_GE(at, 0) << item->text().toStdString();
            const QChar letter = item->text()[at + 1].toLower();
            EXPECT_FALSE(letters.contains(letter)) << item->text().toStdString();
            letters.insert(letter);
        }
        Q_EMIT menu.aboutToHide();
    }
}

TEST_F(ShellTest, TheMenusShowWhatEachCommandCanDoForTheSelection)
{
    launch({packagePath(QStringLiteral("Year"))});
    CalendarWindow &window = *windows().first();
    const QMenuBar &bar = *window.menuBar();
    CalendarDocument &document = window.document();
    window.activateWindow();
    window.focusPageView();
    QApplication::processEvents();
    // The created item comes back as a general type; the cast gives null if it is not a Note.
    const auto note = [&] {
        return dynamic_cast<Note *>(document.elementCreation().addDisplayItemOfType(ElementType::Note));
    };
    Note *first = note();
    Note *second = note();
    EventLoopTurn::finish();
    // Gives the page the focus once more, whatever creating the notes did to it, since the cases
    // below are about what is selected on the page.
    window.focusPageView();

    struct Case
    {
        const char *name;
        // Cases build on one another: an empty arrange keeps the selection and locks of the case
        // before. "aligning one" works on the note that "centring one" selected, and "one layout"
        // unlocks the note that "aligning two locked" locked. Moving or removing a case can change
        // what later ones test.
        std::function<void()> arrange;
        const char *command;
        bool enabled;
        // Left empty where the title does not matter; it is then not compared.
        QString title;
    };
    const QString generic = ovString(QStringLiteral("SetDefaultGenericElementAppearanceMenuTitle"));
    // The expected titles are worked out here, before any case runs. That holds for the events
    // list because no case shows or hides it. The arrange functions refer to the notes and the
    // document by reference and so must not outlive this test.
    const std::vector<Case> cases{
        {"no selection", [&] { document.setSelectedDisplayItems({}); }, "setDefaultElementAppearance:", false, generic},
        {"one note", [&] { document.setSelectedDisplayItems({first}); }, "setDefaultElementAppearance:", true,
         ovString(QStringLiteral("SetDefaultNoteAppearanceMenuTitle"))},
        {"one note reset", [] {}, "resetDefaultElementAppearance:", true,
         ovString(QStringLiteral("ResetDefaultNoteAppearanceMenuTitle"))},
        {"two notes", [&] { document.setSelectedDisplayItems({first, second}); }, "setDefaultElementAppearance:", false,
         generic},
        {"two notes to default", [] {}, "setElementToDefaultAppearance:", true,
         ovString(QStringLiteral("SetMultipleElementsToDefaultAppearanceMenuTitle"))},
        {"centring one", [&] { document.setSelectedDisplayItems({first}); }, "centerHorizOnLayout:", true, {}},
        {"aligning one", [] {}, "alignLeftEdges:", false, {}},
        {"aligning two", [&] { document.setSelectedDisplayItems({first, second}); }, "alignLeftEdges:", true, {}},
        {"aligning two locked", [&] { first->setLocked(true); }, "alignLeftEdges:", false, {}},
        {"one layout", [&] { first->setLocked(false); }, "nextCalendarLayout:", false, {}},
        {"the list", [] {}, "toggleEventsList:", true,
         ovString(window.eventList().split().isListShowing() ? QStringLiteral("HideEventsListMenuItem")
                                                             : QStringLiteral("ShowEventsListMenuItem"))},
        {"picture of a note", [&] { document.setSelectedDisplayItems({first}); }, "changePicture:", true,
         ovString(QStringLiteral("ChangeNoteBackgroundPicture"))},
        {"picture of the page", [&] { document.setSelectedDisplayItems({}); }, "changePicture:", true,
         ovString(QStringLiteral("ChangeBackgroundPicture"))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        // The change of selection or lock has to settle before the menu opens, as the item is read
        // in the state that opening gives it.
        EventLoopTurn::finish();
        QAction *item = opened(bar, QLatin1String(c.command));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->isEnabled(), c.enabled);
        if (!c.title.isEmpty()) {
            // The mark is removed from both sides, so the wording is compared without regard to
            // which letter is the mnemonic.
            EXPECT_EQ(QString(item->text()).remove(QLatin1Char('&')), QString(c.title).remove(QLatin1Char('&')));
        }
    }
}
