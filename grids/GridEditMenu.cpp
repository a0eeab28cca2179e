#include "grids/GridEditMenu.h"

#include "elements/items/UndoableEdit.h"
#include "grids/DayLayout.h"
#include "grids/DisplayStylePasteboard.h"
#include "grids/Grid.h"

#include <QTimer>

#include <array>
#include <memory>
#include <vector>

namespace {

// The order in which a style-less day's kind is looked for.
constexpr std::array LookupOrder{GridCellKind::InInterval, GridCellKind::OutOfInterval, GridCellKind::DayName,
                                 GridCellKind::Title};

} // namespace

const DisplayStyle *GridEditMenu::lookOf(const DayLayout &layout) const
{
    if (const DisplayStyle *own = layout.displayStyle())
        return own;
    for (GridCellKind kind : LookupOrder)
        if (layout.owningGrid(kind))
            return m_grid.masterStyles().master(kind);
    for (GridCellKind kind : LookupOrder)
        if (m_grid.dayLayouts().layoutsByDate(kind).contains(layout.date().beginningOfDay()))
            return m_grid.masterStyles().master(kind);
    return nullptr;
}

bool GridEditMenu::handleCopy()
{
    const QList<DayLayout *> days = m_grid.selection().selectedDayLayoutsByDate();
    if (!days.isEmpty()) {
        const DisplayStyle *look = lookOf(*days.first());
        return look && DisplayStylePasteboard::copy(*look);
    }
    const QList<ManagedObject *> events = m_grid.gridSelectedEvents();
    if (events.isEmpty())
        return false;
    m_grid.copyEvents(events, nullptr);
    return true;
}

void GridEditMenu::giveSelectedDaysBackToMasters(const char *actionNameKey)
{
    const UndoableEdit step(m_grid, actionNameKey);
    m_grid.dayStyles().applyMasterDisplayStylesToDayLayouts(m_grid.selection().selectedDayLayouts().values());
    // Their styles to edit are the temporary ones now.
    m_grid.setSelectedDayLayouts(m_grid.selection().selectedDayLayouts());
}

bool GridEditMenu::handleCut()
{
    if (!handleCopy())
        return false;
    if (!m_grid.selection().selectedDayLayouts().isEmpty())
        giveSelectedDaysBackToMasters("CutUndoActionName");
    else
        m_grid.cutEvents(m_grid.gridSelectedEvents(), nullptr);
    return true;
}

bool GridEditMenu::handleClear()
{
    if (!m_grid.selection().selectedDayLayouts().isEmpty()) {
        giveSelectedDaysBackToMasters("DeleteUndoActionName");
        return true;
    }
    const QList<ManagedObject *> events = m_grid.gridSelectedEvents();
    if (events.isEmpty())
        return false;
    m_grid.deleteEvents(events);
    return true;
}

bool GridEditMenu::handlePaste()
{
    if (DisplayStylePasteboard::offers()) {
        const std::optional<QVariantMap> look = DisplayStylePasteboard::pastedLook();
        if (!look)
            return false;
        const UndoableEdit step(m_grid, "PasteUndoActionName");
        m_grid.dayStyles().applyDisplayStyleDict(*look, m_grid.selection().selectedDayLayouts().values());
        m_grid.setSelectedDayLayouts(m_grid.selection().selectedDayLayouts());
        return true;
    }
    if (!m_grid.canPasteEventsFromPasteboard(nullptr))
        return false;
    const DayLayout *earliest = m_grid.selection().earliestSelectedDayLayout(
        m_grid.dayLayouts(), {GridCellKind::InInterval, GridCellKind::OutOfInterval});
    const QList<ManagedObject *> pasted = m_grid.pasteEventsOnDate(earliest ? earliest->date() : CalendarDate(), nullptr);
    if (pasted.isEmpty())
        return false;
    m_grid.clearSelectedDays();
    selectPastedEventsLater(m_grid, pasted);
    return true;
}

bool GridEditMenu::canHandleCut() const
{
    return !m_grid.selection().selectedDayLayouts().isEmpty() || !m_grid.gridSelectedEvents().isEmpty();
}

bool GridEditMenu::canHandlePaste() const
{
    return DisplayStylePasteboard::offers() || m_grid.canPasteEventsFromPasteboard(nullptr);
}

void GridEditMenu::selectPastedEventsLater(Grid &grid, const QList<ManagedObject *> &events)
{
    std::vector<std::weak_ptr<ManagedObject>> pasted;
    for (ManagedObject *event : events)
        pasted.push_back(event->weak_from_this());
    QTimer::singleShot(0, [weakGrid = grid.weak_from_this(), pasted = std::move(pasted)] {
        const std::shared_ptr<ManagedObject> live = weakGrid.lock();
        if (!live || live->isDeleted())
            return;
        QList<ManagedObject *> alive;
        for (const std::weak_ptr<ManagedObject> &event : pasted)
            if (const std::shared_ptr<ManagedObject> object = event.lock())
                alive.append(object.get());
        static_cast<Grid &>(*live).deferredSelectionOfPasteddEvents(alive);
    });
}
