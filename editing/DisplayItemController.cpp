/*
 * Turns selection, stacking, appearance and toolbar requests for the page on screen into calls on
 * the document, the page view and the elements. The controller caches no list: its queries read
 * the view's elements, bottom to top, and filter the document's selection through them, so the
 * commands on the selection reach just the selected elements that the view shows. Those edits hold
 * an UndoableEdit open while their changes run. Selection writes go through setSelectedObjects
 * instead, which keeps them out of undo.
 */
#include "editing/DisplayItemController.h"

#include "document/CalendarDocument.h"
#include "document/CalendarLayout.h"
#include "document/LayoutIntervalPage.h"
#include "document/commands/ElementType.h"
#include "editing/CalendarView.h"
#include "editing/EditingLogging.h"
#include "editing/PageViewHooks.h"
#include "elements/items/DisplayItem.h"
#include "elements/items/ItemConstants.h"
#include "elements/items/Note.h"
#include "elements/items/UndoableEdit.h"
#include "elements/tokens/PanelServices.h"
#include "grids/GridConstants.h"
#include "model/ModelConstants.h"
#include "platform/keyboard/KeyModifiers.h"
#include "platform/keyboard/KeyboardState.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/settings/UserSettings.h"
#include "platform/store/ManagedObjectContext.h"
#include "platform/undo/UndoManager.h"

#include <QHash>

namespace {

const char *stackingActionName(DisplayItemController::StackingMove move)
{
    switch (move) {
    case DisplayItemController::StackingMove::Forward:
        return "MoveForwardActionName";
    case DisplayItemController::StackingMove::ToFront:
        return "MoveToFrontActionName";
    case DisplayItemController::StackingMove::Backward:
        return "MoveBackwardActionName";
    case DisplayItemController::StackingMove::ToBack:
        return "MoveToBackActionName";
    }
    // Reached only by a value outside the enum. The switch has no default branch, so a compiler
    // can warn when a new move has no name.
    return nullptr;
}

bool movesUp(DisplayItemController::StackingMove move)
{
    return move == DisplayItemController::StackingMove::Forward || move == DisplayItemController::StackingMove::ToFront;
}

} // namespace

// Both references are kept and the callback captures this, so the document and the view must live
// as long as the controller uses them.
DisplayItemController::DisplayItemController(CalendarDocument &document, CalendarView &view)
    : m_document(document)
    , m_view(view)
    , m_wantsSelected(NotificationCenter::defaultCenter().addObserver(
          DisplayItemWantsSelectedNotification, nullptr,
          [this](const Notification &n) { displayItemWantsSelected(n.sender()); }))
{
}

QList<DisplayItem *> DisplayItemController::visibleDisplayItems() const
{
    return m_view.displayItems();
}

// Walks the view's list, not the document's selection, so the result comes out in stacking order:
// with A, B, C shown and a selection set as C, A, it is A, C. The frontmost and backmost tests and
// the font and colour queries depend on that order when they take the first or last entry.
QList<DisplayItem *> DisplayItemController::visibleSelectedDisplayItems() const
{
    QList<DisplayItem *> selected;
    const QList<DisplayItem *> chosen = m_document.selectedDisplayItems();
    for (DisplayItem *item : m_view.displayItems()) {
        if (chosen.contains(item))
            selected.append(item);
    }
    return selected;
}

void DisplayItemController::setSelectedObjects(const QList<DisplayItem *> &items)
{
    // Has to stay a named variable: it lasts until the function ends and so covers the setter
    // below.
    const UndoManager::RegistrationOff noUndo(m_document.undoManager());
    m_document.setSelectedDisplayItems(items);
}

void DisplayItemController::keepSelectionOnPage()
{
    const QList<DisplayItem *> onPage = visibleSelectedDisplayItems();
    // Comparing sizes is enough because onPage is a subset of the selection. As long as neither
    // list repeats an element, equal sizes mean that nothing was dropped and no write is needed.
    if (onPage.size() != m_document.selectedDisplayItems().size())
        setSelectedObjects(onPage);
}

void DisplayItemController::selectItem(DisplayItem &item, Selecting how)
{
    const QList<DisplayItem *> onPage = m_view.displayItems();
    // An element the view does not show leaves the selection as it was, in both modes.
    if (!onPage.contains(&item))
        return;
    if (how == Selecting::Alone) {
        setSelectedObjects({&item});
        return;
    }
    const QList<DisplayItem *> selected = visibleSelectedDisplayItems();
    if (selected.contains(&item))
        return;
    // Rebuilt from the page's list instead of appended to, which keeps the stacking order: adding
    // B to A, C on a page of A, B, C gives A, B, C. Selected elements that the view does not show
    // drop out here.
    QList<DisplayItem *> selection;
    for (DisplayItem *shown : onPage) {
        if (shown == &item || selected.contains(shown))
            selection.append(shown);
    }
    setSelectedObjects(selection);
}

bool DisplayItemController::selectionIsFrontmost() const
{
    const QList<DisplayItem *> selected = visibleSelectedDisplayItems();
    // The emptiness test comes first because last() needs an element. A non-empty selection is
    // part of the view's list, so that list has a last element too.
    return !selected.isEmpty() && selected.last() == m_view.displayItems().last();
}

bool DisplayItemController::selectionIsBackmost() const
{
    const QList<DisplayItem *> selected = visibleSelectedDisplayItems();
    return !selected.isEmpty() && selected.first() == m_view.displayItems().first();
}

DisplayItem *DisplayItemController::addDisplayItemOfType(int code, QPointF centre)
{
    // The cast checks nothing, so an unknown code gets as far as the switch, where the default
    // branch logs it and makes nothing.
    const auto type = ElementType(code);
    switch (type) {
    case ElementType::NewEvent:
        // The event is the document's affair and there is no element to hand back, so a null
        // result does not by itself mean failure.
        m_document.newCalendarEvent();
        return nullptr;
    case ElementType::EventElement:
    case ElementType::MonthGrid:
    case ElementType::WeekGrid:
    case ElementType::DayGrid:
    case ElementType::Note:
    case ElementType::MiniCalendars:
    case ElementType::Picture:
        break;
    default:
        qCDebug(editingLog) << "DisplayItemController::addDisplayItemOfType: no element for type" << code;
        return nullptr;
    }
    DisplayItem *made = m_document.elementCreation().addDisplayItemOfType(type, centre);
    if (!made)
        return nullptr;
    if (type == ElementType::Note) {
        // Creation returns the base type, so the cast is tested. Were it to fail, the title
        // editing would be skipped and the element still returned.
        if (auto *note = dynamic_cast<Note *>(made))
            note->editTitleInView(m_view.hooks(), TitleSelection::All);
    }
    // A picture's own command sends the panels where its picture is chosen.
    if (PanelServices *panels = PanelServices::current(); panels && type != ElementType::Picture)
        panels->goToPaneTab(ElementInspectorPane, type == ElementType::Note ? 0 : CurrentInspectorTab,
                            InspectorShow::IfVisible);
    return made;
}

DisplayItem *DisplayItemController::addDisplayItemWithEntityName(const QString &entity)
{
    // Mini calendars, pictures and new events have no entry, so asking for them by name gives
    // null.
    static const QHash<QString, ElementType> types{
        {QStringLiteral("EventDisplay"), ElementType::EventElement},
        {MonthGridEntity, ElementType::MonthGrid},
        {WeekGridEntity, ElementType::WeekGrid},
        {DayGridEntity, ElementType::DayGrid},
        {NoteDisplayEntity, ElementType::Note},
    };
    const auto type = types.constFind(entity);
    // The centre stays at NoPoint, whose coordinates are NaN. Code that looks for it has to test
    // for NaN, since comparing with == does not find it.
    return type == types.cend() ? nullptr : addDisplayItemOfType(int(*type));
}

void DisplayItemController::moveSelection(StackingMove move)
{
    CalendarLayout *layout = m_view.currentLayout();
    const QList<DisplayItem *> selected = visibleSelectedDisplayItems();
    if (!layout || selected.isEmpty())
        return;
    // Option turns the setting round for this call without storing it: with the setting on and
    // Option held, just the current page changes; with it off and Option held, all pages of the
    // layout do.
    bool allPages = UserSettings::standard().boolForKey(MoveItemsForwardBackwardOnAllIntervalPages);
    if (KeyboardState::currentKeyModifiers() & OptionKeyModifier)
        allPages = !allPages;
    {
        // Opened on the layout because the loop may change several pages. It closes with this
        // block, before the selection is written again.
        const UndoableEdit step(*layout, stackingActionName(move));
        const QList<LayoutIntervalPage *> pages = allPages ? layout->layoutPages()
                                                           : QList<LayoutIntervalPage *>{layout->currentIntervalPage()};
        for (LayoutIntervalPage *page : pages) {
            // There may be no current page. Then nothing is moved.
            if (!page)
                continue;
            switch (move) {
            case StackingMove::Forward:
                page->moveDisplayItemsForward(selected);
                break;
            case StackingMove::ToFront:
                page->moveDisplayItemsToFront(selected);
                break;
            case StackingMove::Backward:
                page->moveDisplayItemsBackward(selected);
                break;
            case StackingMove::ToBack:
                page->moveDisplayItemsToBack(selected);
                break;
            }
        }
    }
    // Writes back the list taken before the move, so the same elements are selected whatever the
    // reordering did to the selection.
    setSelectedObjects(selected);
}

// Upward moves are refused once the topmost selected element is at the top, downward ones once the
// lowest is at the bottom. With A, B, C on the page and A and C selected, all four moves are
// refused.
bool DisplayItemController::canMoveSelection(StackingMove move) const
{
    return hasSelection() && !(movesUp(move) ? selectionIsFrontmost() : selectionIsBackmost());
}

std::optional<QFont> DisplayItemController::font() const
{
    const QList<DisplayItem *> selected = visibleSelectedDisplayItems();
    // The first entry is the lowest selected element in the stack, so a mixed selection shows that
    // one's font.
    return selected.isEmpty() ? std::nullopt : selected.first()->font();
}

QColor DisplayItemController::color() const
{
    const QList<DisplayItem *> selected = visibleSelectedDisplayItems();
    // An invalid QColor stands for no selection, so callers can test isValid().
    return selected.isEmpty() ? QColor() : selected.first()->color();
}

void DisplayItemController::changeFont(const QFont &font)
{
    const QList<DisplayItem *> selected = visibleSelectedDisplayItems();
    if (selected.isEmpty())
        return;
    // The step needs an element to open on, hence the emptiness test above. It stays open through
    // the loop, so one undo takes back the change for the whole selection.
    const UndoableEdit step(*selected.first(), "ChangeFontActionName");
    for (DisplayItem *item : selected)
        item->changeFontTo(font);
}

void DisplayItemController::changeColor(const QColor &color)
{
    const QList<DisplayItem *> selected = visibleSelectedDisplayItems();
    if (selected.isEmpty())
        return;
    const UndoableEdit step(*selected.first(), "ChangeColorActionName");
    for (DisplayItem *item : selected)
        item->changeColor(color);
}

void DisplayItemController::offsetSelection(const QPointF &delta)
{
    QList<DisplayItem *> movable;
    for (DisplayItem *item : visibleSelectedDisplayItems()) {
        if (!item->locked())
            movable.append(item);
    }
    // Tested before the step opens, so a selection of locked elements or a zero delta leaves no
    // empty entry in the undo list.
    if (movable.isEmpty() || delta.isNull())
        return;
    const UndoableEdit step(*movable.first(), "DragSelectionActionName");
    for (DisplayItem *item : std::as_const(movable))
        item->offset(delta);
}

bool DisplayItemController::validateToolbarItem(const QString &identifier) const
{
    static const QHash<QString, StackingMove> moves{
        {QStringLiteral("Forward"), StackingMove::Forward},
        {QStringLiteral("Front"), StackingMove::ToFront},
        {QStringLiteral("Backward"), StackingMove::Backward},
        {QStringLiteral("Back"), StackingMove::ToBack},
    };
    const auto move = moves.constFind(identifier);
    // The order matters: for an unknown identifier the lookup is at its end and must not be
    // dereferenced.
    return move == moves.cend() || canMoveSelection(*move);
}

void DisplayItemController::displayItemWantsSelected(const void *sender)
{
    for (DisplayItem *item : m_view.displayItems()) {
        // The sender is a bare address. A DisplayItem and its ManagedObject part can lie at
        // different addresses, so the element is converted to that base before comparing. Senders
        // must therefore be posted as ManagedObject addresses.
        if (static_cast<const ManagedObject *>(item) == sender) {
            selectItem(*item, Selecting::Alone);
            return;
        }
    }
    // Elements of other pages or documents are not ours to select.
}
