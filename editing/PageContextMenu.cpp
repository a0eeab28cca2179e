/*
 * Builds the menu for one click: it first brings the selection in line with the clicked element,
 * then collects entries in groups according to that selection, the locks, the clipboard and the
 * zoom limits, and finally turns the groups into actions. A clicked grid adds its own entries to
 * the finished part, after which the picture entry's title is refreshed and the zoom group closes
 * the menu. The entries act through references to the view, its document, the controller and the
 * clipboard object, so these must outlive the menu.
 */
#include "editing/PageContextMenu.h"

#include "document/CalendarDocument.h"
#include "document/commands/ElementType.h"
#include "document/commands/PageNavigation.h"
#include "editing/CalendarView.h"
#include "editing/DisplayItemController.h"
#include "editing/PageClipboard.h"
#include "editing/PageViewHooks.h"
#include "editing/PictureChange.h"
#include "elements/items/DisplayItem.h"
#include "elements/items/UndoableEdit.h"
#include "grids/Grid.h"
#include "platform/strings/LocalizedString.h"

#include <QMenu>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// One action before it is built. titleKey is looked up only while title is empty, so it may be
// null when a title is given.
struct ContextMenuEntry
{
    QString command;
    const char *titleKey;
    std::function<void()> perform;
    // Instead of the key's, for a title that follows what the entry changes.
    QString title = {};
};
using ContextMenuGroup = std::vector<ContextMenuEntry>;

void setLockedOfElements(const QList<DisplayItem *> &items, bool locked)
{
    // The undo step is opened on the first element, so the list must not be empty. That one step
    // covers the change to all the elements.
    if (items.isEmpty())
        return;
    const UndoableEdit step(*items.first(), "ChangeLockActionName");
    for (DisplayItem *item : items)
        item->setLocked(locked);
}

} // namespace

PageContextMenu::PageContextMenu(CalendarView &view, DisplayItemController &items, PageClipboard &clipboard)
    : m_view(view)
    , m_items(items)
    , m_clipboard(clipboard)
{
}

std::unique_ptr<QMenu> PageContextMenu::menuForPoint(const PagePoint &point, QWidget *parent)
{
    using Handling = PageClipboard::SelfHandling;
    using Move = DisplayItemController::StackingMove;
    m_mousePoint = point;
    CalendarView &view = m_view;
    DisplayItemController &items = m_items;
    PageClipboard &clipboard = m_clipboard;

    // A click on bare page clears the selection, and a click on an unselected element selects it
    // alone. A click on an element already selected keeps the whole selection, so the entries can
    // act on several elements.
    DisplayItem *clicked = view.displayItemAtPoint(point);
    if (!clicked)
        items.setSelectedObjects({});
    else if (!items.visibleSelectedDisplayItems().contains(clicked))
        items.selectItem(*clicked, DisplayItemController::Selecting::Alone);
    // Read only after the click has adjusted the selection, since the lock tests below must
    // describe what the entries will act on.
    const QList<DisplayItem *> selected = items.visibleSelectedDisplayItems();
    const bool someLocked = std::any_of(selected.cbegin(), selected.cend(), [](auto *item) { return item->locked(); });
    // all_of answers true for an empty list, hence the extra test. With 2 of 3 elements locked,
    // someLocked is true and allLocked false: both Lock and Unlock appear, while Cut, Copy and
    // Delete do not.
    const bool allLocked = !selected.isEmpty()
        && std::all_of(selected.cbegin(), selected.cend(), [](auto *item) { return item->locked(); });

    std::vector<ContextMenuGroup> groups;
    ContextMenuGroup creation;
    const std::pair<ElementType, const char *> kinds[]{
        {ElementType::MonthGrid, "NewMonthGridMenuItem"}, {ElementType::WeekGrid, "NewWeekGridMenuItem"},
        {ElementType::DayGrid, "NewDayGridMenuItem"},     {ElementType::Note, "NewNoteMenuItem"},
        {ElementType::MiniCalendars, "NewMiniCalendarsMenuItem"}, {ElementType::Picture, "NewPictureMenuItem"},
    };
    // The type and the point are copied into the entry, because it runs when the action is
    // triggered and the loop's variables are gone by then.
    for (const auto &[type, key] : kinds)
        creation.push_back({QStringLiteral("cxmNewCalendarElement:%1").arg(int(type)), key,
                            [&items, type, where = point.toPointF()] { items.addDisplayItemOfType(int(type), where); }});
    groups.push_back(std::move(creation));

    ContextMenuGroup elementClipboard;
    // Handling::Refused makes these commands act on whole elements, even when a grid has days or
    // events selected that would otherwise take them.
    if (clicked && !someLocked) {
        elementClipboard.push_back({QStringLiteral("cxmCut:"), "CutMenuItem",
                                    [&clipboard] { clipboard.cutSelection(Handling::Refused); }});
        elementClipboard.push_back({QStringLiteral("cxmCopy:"), "CopyMenuItem",
                                    [&clipboard] { clipboard.copySelection(Handling::Refused); }});
    }
    // Depends on the clipboard alone, so Paste is also offered on bare page or over a locked
    // element.
    if (clipboard.clipboardOffersElements())
        elementClipboard.push_back({QStringLiteral("cxmPaste:"), "PasteMenuItem",
                                    [&clipboard] { clipboard.paste(Handling::Refused); }});
    if (clicked && !someLocked)
        elementClipboard.push_back({QStringLiteral("cxmDelete:"), "DeleteMenuItem",
                                    [&clipboard] { clipboard.deleteSelection(Handling::Refused); }});
    groups.push_back(std::move(elementClipboard));

    if (!view.displayItems().isEmpty())
        groups.push_back({{QStringLiteral("cxmSelectAll:"), "SelectAllMenuItem",
                           [&items] { items.setSelectedObjects(items.visibleDisplayItems()); }}});

    if (clicked) {
        ContextMenuGroup stacking;
        const std::tuple<Move, const char *, const char *> moves[]{
            {Move::Forward, "cxmBringForward:", "BringForwardMenuItem"},
            {Move::ToFront, "cxmBringToFront:", "BringToFrontMenuItem"},
            {Move::Backward, "cxmSendBackward:", "SendBackwardMenuItem"},
            {Move::ToBack, "cxmSendToBack:", "SendToBackMenuItem"},
        };
        for (const auto &[move, command, key] : moves) {
            // Moves that are not possible are left out rather than disabled. If none remains, the
            // group is empty and addGroup skips it.
            if (items.canMoveSelection(move))
                stacking.push_back({QLatin1String(command), key, [&items, move] { items.moveSelection(move); }});
        }
        groups.push_back(std::move(stacking));

        ContextMenuGroup locking;
        // The lock entries read the selection again when triggered, not the list gathered above.
        if (!allLocked)
            locking.push_back({QStringLiteral("cxmLockPosition:"), "LockPositionMenuItem",
                               [&items] { setLockedOfElements(items.visibleSelectedDisplayItems(), true); }});
        if (someLocked)
            locking.push_back({QStringLiteral("cxmUnlockPosition:"), "UnlockPositionMenuItem",
                               [&items] { setLockedOfElements(items.visibleSelectedDisplayItems(), false); }});
        groups.push_back(std::move(locking));
    }

    // Change Picture acts on what the click selected, and says so.
    groups.push_back({{QStringLiteral("cxmChangePicture:"), nullptr, [&view] { PictureChange(view).changePicture(); },
                       PictureChange(view).menuTitle()}});

    // Zoom is kept out of the groups list so that it can follow a grid's event entries. Its
    // actions ask the document for a new PageNavigation, as this local one ends with the method.
    PageNavigation navigation = view.document().pageNavigation();
    ContextMenuGroup zoom;
    CalendarDocument &document = view.document();
    if (navigation.canZoomIn())
        zoom.push_back({QStringLiteral("cxmZoomIn:"), "ContextZoomInMenuItem",
                        [&document] { document.pageNavigation().zoomIn(); }});
    if (navigation.canZoomOut())
        zoom.push_back({QStringLiteral("cxmZoomOut:"), "ContextZoomOutMenuItem",
                        [&document] { document.pageNavigation().zoomOut(); }});

    auto menu = std::make_unique<QMenu>(parent);
    const auto addGroup = [&menu](const ContextMenuGroup &group) {
        if (group.empty())
            return;
        // A separator is added only before a group that has entries and follows others, so empty
        // groups leave no doubled or leading lines.
        if (!menu->isEmpty())
            menu->addSeparator();
        for (const ContextMenuEntry &entry : group) {
            QAction *action = menu->addAction(entry.title.isEmpty() ? ovString(QLatin1String(entry.titleKey)) : entry.title);
            // The command string identifies the action later; the picture entry is found by it
            // below.
            action->setData(entry.command);
            // The menu is the connection's context object, so the connection ends when the menu is
            // destroyed.
            QObject::connect(action, &QAction::triggered, menu.get(), entry.perform);
        }
    };
    for (const ContextMenuGroup &group : groups)
        addGroup(group);
    // A grid's event entries: what it offers for the point, through its own menu.
    if (auto *grid = dynamic_cast<Grid *>(clicked)) {
        QAction *separator = menu->addSeparator();
        // Counted after adding the separator, so an equal count afterwards means the grid added
        // nothing. The separator is then taken out and deleted, because removeAction alone does
        // not delete it.
        const qsizetype before = menu->actions().size();
        grid->contextMenu().addEventEntries(*menu, point, &view.hooks());
        if (menu->actions().size() == before) {
            menu->removeAction(separator);
            delete separator;
        }
        // Asking the grid selects the event under the pointer, whose picture
        // Change Picture then changes: its title follows.
        const QList<QAction *> actions = menu->actions();
        const auto changePicture = std::find_if(actions.cbegin(), actions.cend(), [](const QAction *action) {
            return action->data() == QStringLiteral("cxmChangePicture:");
        });
        if (changePicture != actions.cend())
            (*changePicture)->setText(PictureChange(view).menuTitle());
    }
    addGroup(zoom);
    return menu;
}
