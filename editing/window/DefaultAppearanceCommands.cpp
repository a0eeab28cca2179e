/*
 * Backs the menu commands that store, clear and apply default looks. Validation and execution both
 * start from the items of the focused view, read afresh on each call, so nothing about the
 * selection is kept here. Storing and clearing need one item of a known kind; that kind picks a
 * row of a fixed table, which gives the document key to write and the middle of the localized
 * title keys. Both then ask for the scope and meet in one method that writes the data and counts
 * the change. Applying takes several items and restores them inside one undoable edit.
 */
#include "editing/window/DefaultAppearanceCommands.h"

#include "document/CalendarDocument.h"
#include "editing/DisplayItemController.h"
#include "editing/EditingConstants.h"
#include "elements/items/DisplayItem.h"
#include "elements/items/Note.h"
#include "elements/items/UndoableEdit.h"
#include "grids/Grid.h"
#include "model/ArchivedAppearance.h"
#include "model/Calendar.h"
#include "model/Event.h"
#include "model/ModelConstants.h"
#include "platform/prompt/Prompter.h"
#include "platform/strings/LocalizedString.h"

#include <algorithm>

namespace {

using Kind = DefaultAppearanceCommands::Kind;

// One kind's slot, titles and questions, by the kind's name in the keys.
struct Slot
{
    Kind kind;
    QString key;
    // The two names differ for the mini calendar alone: MiniCalendarGrid in the titles that set or
    // reset a default, MiniCalendar in the title that applies it.
    QString titleName;
    QString setToDefaultName;
};

const QList<Slot> &appearanceSlots()
{
    // Static, so the row pointers handed out by slotOf stay valid. None has no row.
    static const QList<Slot> table{
        {Kind::TimedEvent, OVDefaultTimedEventAppearanceData, QStringLiteral("TimedEvent"), QStringLiteral("TimedEvent")},
        {Kind::AllDayEvent, OVDefaultAllDayEventAppearanceData, QStringLiteral("AllDayEvent"),
         QStringLiteral("AllDayEvent")},
        {Kind::MonthGrid, DefaultMonthGridAppearanceData, QStringLiteral("MonthGrid"), QStringLiteral("MonthGrid")},
        {Kind::MiniCalendar, OVDefaultMiniCalendarAppearanceData, QStringLiteral("MiniCalendarGrid"),
         QStringLiteral("MiniCalendar")},
        {Kind::Note, OVDefaultNoteAppearanceData, QStringLiteral("Note"), QStringLiteral("Note")},
        {Kind::Picture, OVDefaultPictureAppearanceData, QStringLiteral("Picture"), QStringLiteral("Picture")},
    };
    return table;
}

// Null for a kind without a row, which is None alone; callers rule None out before they
// dereference the result.
const Slot *slotOf(Kind kind)
{
    for (const Slot &slot : appearanceSlots())
        if (slot.kind == kind)
            return &slot;
    return nullptr;
}

QString appearanceText(const QString &key)
{
    return ovString(key);
}

// The answer of a question with OK, "ThisAndNewDocuments" and Cancel: none for Cancel.
std::optional<AppearanceDefaultScope> askScope(QWidget &window, const QString &title, const QString &message)
{
    AlertRequest alert;
    alert.messageText = appearanceText(title);
    alert.informativeText = appearanceText(message);
    // The order of the buttons fixes the meaning of the answers below: First keeps the default to
    // this document, Second extends it to new ones, and Third, Cancel, falls out of the switch to
    // no scope.
    alert.buttons = {appearanceText(QStringLiteral("OK")), appearanceText(QStringLiteral("ThisAndNewDocuments")), appearanceText(QStringLiteral("Cancel"))};
    alert.escapeButton = 2;
    alert.window = &window;
    switch (Prompter::current().runAlert(alert)) {
    case AlertAnswer::First:
        return AppearanceDefaultScope::DocumentOnly;
    case AlertAnswer::Second:
        return AppearanceDefaultScope::DocumentAndUser;
    case AlertAnswer::Third:
        break;
    }
    return std::nullopt;
}

void sortByStart(QList<ManagedObject *> &events)
{
    // Stable, so events that start together keep the order they came in. A pair with a non-event
    // in it compares as equal.
    std::stable_sort(events.begin(), events.end(), [](ManagedObject *a, ManagedObject *b) {
        const auto *first = dynamic_cast<const Event *>(a);
        const auto *second = dynamic_cast<const Event *>(b);
        return first && second && first->compareByStartDateAndTime(*second) < 0;
    });
}

} // namespace

DefaultAppearanceCommands::DefaultAppearanceCommands(CalendarDocument &document, DisplayItemController &elements,
                                                     std::function<Focus()> focus, QWidget &window)
    : m_document(document)
    , m_elements(elements)
    , m_focus(std::move(focus))
    , m_window(window)
{
    m_table.addValidated(QStringLiteral("setDefaultElementAppearance:"), [this] { setDefaultElementAppearance(); },
                         [this] { return validateSetDefault(); });
    m_table.addValidated(QStringLiteral("resetDefaultElementAppearance:"), [this] { resetDefaultElementAppearance(); },
                         [this] { return validateResetDefault(); });
    m_table.addValidated(SetElementToDefaultAppearanceAction, [this] { setElementToDefaultAppearance(); },
                         [this] { return validateSetToDefault(); });
}

// Events are split by their all-day flag, grids and notes by their type number. Any other grid or
// note type, and any other class, gives None, which disables the commands for a single item.
DefaultAppearanceCommands::Kind DefaultAppearanceCommands::kindOf(const ManagedObject &item)
{
    if (const auto *event = dynamic_cast<const Event *>(&item))
        return event->allDay() ? Kind::AllDayEvent : Kind::TimedEvent;
    if (const auto *grid = dynamic_cast<const Grid *>(&item)) {
        if (grid->gridType() == 0)
            return Kind::MonthGrid;
        if (grid->gridType() == 1)
            return Kind::MiniCalendar;
        return Kind::None;
    }
    if (const auto *note = dynamic_cast<const Note *>(&item))
        return note->noteType() == 0 ? Kind::Note : note->noteType() == 1 ? Kind::Picture : Kind::None;
    return Kind::None;
}

DefaultAppearanceCommands::Items DefaultAppearanceCommands::selectedItemsForSettingDefaultElementAppearance() const
{
    switch (m_focus()) {
    case Focus::Page: {
        const QList<DisplayItem *> selected = m_elements.visibleSelectedDisplayItems();
        if (selected.isEmpty())
            return {};
        // Only the last element is asked for selected events. With a grid last and two events
        // selected in it, the result is those two events; with a note selected after that grid, it
        // is the grid and the note, as elements.
        if (const auto *grid = dynamic_cast<const Grid *>(selected.last())) {
            QList<ManagedObject *> events = grid->gridSelectedEvents();
            if (!events.isEmpty()) {
                sortByStart(events);
                return {events, true};
            }
        }
        return {{selected.cbegin(), selected.cend()}, false};
    }
    case Focus::EventList: {
        QList<ManagedObject *> events = m_document.selectedEvents();
        sortByStart(events);
        return {events, true};
    }
    case Focus::Other:
        break;
    }
    return {};
}

std::optional<Kind> DefaultAppearanceCommands::singleKind() const
{
    // Counts items, not kinds: two timed events give no value, although they share a kind.
    const Items items = selectedItemsForSettingDefaultElementAppearance();
    if (items.objects.size() != 1)
        return std::nullopt;
    const Kind kind = kindOf(*items.objects.first());
    return kind == Kind::None ? std::nullopt : std::optional(kind);
}

CommandState DefaultAppearanceCommands::validateSetDefault() const
{
    const std::optional<Kind> kind = singleKind();
    // Without a single kind the command is disabled under the generic title. One selected mini
    // calendar gives the key SetDefaultMiniCalendarGridAppearanceMenuTitle.
    const QString name = kind ? slotOf(*kind)->titleName : QStringLiteral("GenericElement");
    return {kind.has_value(), appearanceText(QStringLiteral("SetDefault%1AppearanceMenuTitle").arg(name)), {}};
}

CommandState DefaultAppearanceCommands::validateResetDefault() const
{
    const std::optional<Kind> kind = singleKind();
    const QString name = kind ? slotOf(*kind)->titleName : QStringLiteral("GenericElement");
    return {kind.has_value(), appearanceText(QStringLiteral("ResetDefault%1AppearanceMenuTitle").arg(name)), {}};
}

// Looser than the other two validations: several items enable the command whatever their kinds,
// and the title only tells events from elements. A single item must still have a kind, since its
// title names it: a mini calendar gives SetMiniCalendarToDefaultAppearanceMenuTitle.
CommandState DefaultAppearanceCommands::validateSetToDefault() const
{
    const Items items = selectedItemsForSettingDefaultElementAppearance();
    const QString generic = appearanceText(QStringLiteral("SetGenericElementToDefaultAppearanceMenuTitle"));
    if (items.objects.isEmpty())
        return {false, generic, {}};
    if (items.objects.size() > 1)
        return {true,
                appearanceText(items.events ? QStringLiteral("SetMultipleEventsToDefaultAppearanceMenuTitle")
                                  : QStringLiteral("SetMultipleElementsToDefaultAppearanceMenuTitle")),
                {}};
    const Kind kind = kindOf(*items.objects.first());
    if (kind == Kind::None)
        return {false, generic, {}};
    return {true, appearanceText(QStringLiteral("Set%1ToDefaultAppearanceMenuTitle").arg(slotOf(kind)->setToDefaultName)), {}};
}

void DefaultAppearanceCommands::setDefaultElementAppearance()
{
    const std::optional<Kind> kind = singleKind();
    if (!kind)
        return;
    const QString name = slotOf(*kind)->titleName;
    const std::optional<AppearanceDefaultScope> scope =
        askScope(m_window, QStringLiteral("SetDefault%1AppearanceConfirmTitle").arg(name),
                 QStringLiteral("SetDefault%1AppearanceConfirmMsg").arg(name));
    // Fetched after the alert closes, so no item pointer is held while it is up. Cancel and an
    // empty selection both end here with nothing stored.
    const Items items = selectedItemsForSettingDefaultElementAppearance();
    if (!scope || items.objects.isEmpty())
        return;
    const ManagedObject *item = items.objects.first();
    QVariantMap appearance;
    if (const auto *event = dynamic_cast<const Event *>(item))
        appearance = event->defaultAppearanceDictionary();
    else if (const auto *element = dynamic_cast<const DisplayItem *>(item))
        appearance = element->defaultAppearanceDictionary();
    // With no appearance to archive, the present default is left as it was.
    if (appearance.isEmpty())
        return;
    storeDefault(*kind, archivedAppearance(appearance), *scope);
}

void DefaultAppearanceCommands::resetDefaultElementAppearance()
{
    const std::optional<Kind> kind = singleKind();
    if (!kind)
        return;
    const QString name = slotOf(*kind)->titleName;
    const std::optional<AppearanceDefaultScope> scope =
        askScope(m_window, QStringLiteral("ResetDefault%1AppearanceConfirmTitle").arg(name),
                 QStringLiteral("ResetDefault%1AppearanceConfirmMsg").arg(name));
    // A reset writes empty data to the slot by the same path as a new default, so it too counts as
    // a change to the document. No item is read, as the kind alone picks the slot.
    if (scope)
        storeDefault(*kind, {}, *scope);
}

void DefaultAppearanceCommands::setElementToDefaultAppearance()
{
    const Items items = selectedItemsForSettingDefaultElementAppearance();
    if (items.objects.isEmpty())
        return;
    AlertRequest alert;
    alert.messageText = appearanceText(items.events ? QStringLiteral("SetEventsToDefaultAppearanceConfirmTitle")
                                          : QStringLiteral("SetElementsToDefaultAppearanceConfirmTitle"));
    alert.buttons = {appearanceText(QStringLiteral("OK")), appearanceText(QStringLiteral("Cancel"))};
    alert.window = &m_window;
    if (Prompter::current().runAlert(alert) != AlertAnswer::First)
        return;
    // Lives until the method returns, so the restores of all the items fall within this one edit.
    // It is made on the first item, which the empty check above guarantees.
    const UndoableEdit edit(*items.objects.first(), "SetToDefaultAppearanceActionName");
    for (ManagedObject *item : items.objects) {
        if (auto *event = dynamic_cast<Event *>(item))
            event->restoreToDefaultAppearance();
        else if (auto *element = dynamic_cast<DisplayItem *>(item))
            element->restoreToDefaultAppearance();
    }
}

// The kind must not be None, as the slot is dereferenced unchecked; both callers take it from
// singleKind, which turns None into no value. The change is counted for either scope, since both
// include the document.
void DefaultAppearanceCommands::storeDefault(Kind kind, const QByteArray &data, AppearanceDefaultScope scope)
{
    m_document.setDefaultAppearanceData(data, slotOf(kind)->key, scope);
    // The document's own default is saved with it.
    m_document.changeCount().updateChangeCount(DocumentChangeCount::Change::Done);
}
