#include "grids/GridContextMenu.h"

#include "grids/Grid.h"
#include "grids/GridEditMenu.h"
#include "model/Calendar.h"
#include "model/Event.h"
#include "model/ModelConstants.h"
#include "platform/strings/LocalizedString.h"

#include <QMenu>

namespace {

struct Entry
{
    GridContextMenu::Command command;
    // None for the type entry, titled by what the event would become.
    const char *titleKey;
};

const Entry Entries[] = {
    {GridContextMenu::NewEvent, "NewEventMenuItem"},
    {GridContextMenu::CutEvent, "CutEventMenuItem"},
    {GridContextMenu::CopyEvent, "CopyEventMenuItem"},
    {GridContextMenu::PasteEvent, "PasteEventMenuItem"},
    {GridContextMenu::DeleteEvent, "DeleteEventMenuItem"},
    {GridContextMenu::ToggleEventType, nullptr},
};

QString titleKey(const Entry &entry, const ManagedObject *eventUnderPoint)
{
    if (entry.titleKey)
        return QLatin1String(entry.titleKey);
    const auto *event = dynamic_cast<const Event *>(eventUnderPoint);
    return event && event->allDay() ? QStringLiteral("EventSetToTimed") : QStringLiteral("EventSetToAllDay");
}

} // namespace

CalendarDate GridContextMenu::dateAt(const PagePoint &point)
{
    return m_grid.dateForPoint(m_grid.convertPointFromLayout(point));
}

ManagedObject *GridContextMenu::eventAt(const PagePoint &point)
{
    return m_grid.eventAtPoint(m_grid.convertPointFromLayout(point));
}

bool GridContextMenu::canCXMMakeNewEventAtPoint(const PagePoint &point)
{
    return !dateAt(point).isNull();
}

bool GridContextMenu::canCXMPasteEventAtPoint(const PagePoint &point)
{
    return canCXMMakeNewEventAtPoint(point) && m_grid.canPasteEventsFromPasteboard(nullptr);
}

bool GridContextMenu::canCXMCutCopyDeleteEventAtPoint(const PagePoint &point)
{
    ManagedObject *event = eventAt(point);
    if (!event)
        return false;
    if (!m_grid.eventSelection().isSelected(event)) {
        m_grid.clearAllSelections();
        m_grid.selectEvent(event, SelectionChange::Replace);
    }
    return m_grid.gridSelectedEvents().size() == 1;
}

void GridContextMenu::cxmCutEventAtPoint(const PagePoint &)
{
    if (const QList<ManagedObject *> events = m_grid.gridSelectedEvents(); !events.isEmpty())
        m_grid.cutEvents(events, nullptr);
}

void GridContextMenu::cxmCopyEventAtPoint(const PagePoint &)
{
    if (const QList<ManagedObject *> events = m_grid.gridSelectedEvents(); !events.isEmpty())
        m_grid.copyEvents(events, nullptr);
}

void GridContextMenu::cxmDeleteEventAtPoint(const PagePoint &)
{
    if (const QList<ManagedObject *> events = m_grid.gridSelectedEvents(); !events.isEmpty())
        m_grid.deleteEvents(events);
}

void GridContextMenu::cxmToggleEventTypeAtPoint(const PagePoint &)
{
    const QList<ManagedObject *> events = m_grid.gridSelectedEvents();
    if (Calendar *calendar = m_grid.calendar(); calendar && !events.isEmpty())
        calendar->toggleTypeOfEvents(events);
}

void GridContextMenu::cxmPasteEventAtPoint(const PagePoint &point)
{
    const CalendarDate date = dateAt(point);
    if (date.isNull())
        return;
    const QList<ManagedObject *> pasted = m_grid.pasteEventsOnDate(date, nullptr);
    if (pasted.isEmpty())
        return;
    m_grid.clearSelectedDays();
    GridEditMenu::selectPastedEventsLater(m_grid, pasted);
}

void GridContextMenu::cxmNewEventAtPoint(const PagePoint &point, GridPageView *view)
{
    if (const CalendarDate date = dateAt(point); !date.isNull())
        m_grid.eventEditing().newCalendarEventOnDate(date, view);
}

bool GridContextMenu::canPerform(Command command, const PagePoint &point)
{
    switch (command) {
    case NewEvent:
        return canCXMMakeNewEventAtPoint(point);
    case PasteEvent:
        return canCXMPasteEventAtPoint(point);
    default:
        return canCXMCutCopyDeleteEventAtPoint(point);
    }
}

void GridContextMenu::perform(Command command, const PagePoint &point, GridPageView *view)
{
    switch (command) {
    case NewEvent:
        cxmNewEventAtPoint(point, view);
        break;
    case CutEvent:
        cxmCutEventAtPoint(point);
        break;
    case CopyEvent:
        cxmCopyEventAtPoint(point);
        break;
    case PasteEvent:
        cxmPasteEventAtPoint(point);
        break;
    case DeleteEvent:
        cxmDeleteEventAtPoint(point);
        break;
    case ToggleEventType:
        cxmToggleEventTypeAtPoint(point);
        break;
    }
}

void GridContextMenu::addEventEntries(QMenu &menu, const PagePoint &point, GridPageView *view)
{
    for (const Entry &entry : Entries) {
        if (!canPerform(entry.command, point))
            continue;
        QAction *action = menu.addAction(localizedString(titleKey(entry, eventAt(point)), OVStringsTable));
        action->setData(int(entry.command));
        QObject::connect(action, &QAction::triggered, &menu,
                         [weakGrid = m_grid.weak_from_this(), command = entry.command, point, view] {
                             if (const std::shared_ptr<ManagedObject> grid = weakGrid.lock(); grid && !grid->isDeleted())
                                 GridContextMenu(static_cast<Grid &>(*grid)).perform(command, point, view);
                         });
    }
}
