#include "grids/GridDayStyles.h"

#include "elements/items/ElementLayoutServices.h"
#include "grids/DayLayout.h"
#include "grids/Grid.h"
#include "grids/GridConstants.h"
#include "grids/EditedGridPart.h"
#include "model/CalendarImage.h"
#include "model/DisplayStyle.h"
#include "platform/notify/NotificationQueue.h"
#include "platform/store/ManagedObjectContext.h"

#include <QScopedValueRollback>

namespace {

DisplayStyle *unlockedOwnStyle(const DayLayout *layout)
{
    DisplayStyle *style = layout ? layout->displayStyle() : nullptr;
    return style && !style->locked() ? style : nullptr;
}

} // namespace

void GridDayStyles::applyDisplayStyleDict(const QVariantMap &dictionary, const QList<DayLayout *> &layouts)
{
    if (dictionary.isEmpty())
        return;
    for (DayLayout *layout : layouts) {
        const DisplayStyle *style = layout->displayStyle();
        if (!style || !style->locked())
            layout->setDisplayStyleFromDictionary(dictionary);
    }
    announceStylesChanged();
}

void GridDayStyles::applyMasterDisplayStylesToDayLayouts(const QList<DayLayout *> &layouts)
{
    ManagedObjectContext *context = m_grid.managedObjectContext();
    for (DayLayout *layout : layouts) {
        if (DisplayStyle *style = unlockedOwnStyle(layout)) {
            layout->setDisplayStyle(nullptr);
            context->deleteObject(style);
        }
    }
    announceStylesChanged();
}

void GridDayStyles::applyMasterDisplayStyleToEntireCalendar(int part)
{
    const QList<GridCellKind> kinds = EditedGridPart::isCalendar(part) ? EditedGridPart::kinds(part)
                                                                          : QList<GridCellKind>();
    if (!kinds.isEmpty()) {
        const NestingCounter::Scope noRequests = m_grid.redraw().suppressingNeedsDisplay();
        const NestingCounter::Scope noDrawing = m_grid.redraw().suppressingDrawing();
        QList<DayLayout *> layouts;
        for (GridCellKind kind : kinds)
            layouts << m_grid.dayLayouts().layouts(kind);
        applyMasterDisplayStylesToDayLayouts(layouts);
    } else {
        announceStylesChanged();
    }
    m_grid.managedObjectContext()->processPendingChanges();
    m_grid.needsDisplay();
}

template<class Copy>
void GridDayStyles::ripple(const DisplayStyle *master, Copy copy)
{
    if (!master || m_grid.isUndoingOrRedoing())
        return;
    const std::optional<GridCellKind> kind = m_grid.masterStyles().kindOf(master);
    if (!kind)
        return;
    {
        const NestingCounter::Scope noRequests = m_grid.redraw().suppressingNeedsDisplay();
        const NestingCounter::Scope noDrawing = m_grid.redraw().suppressingDrawing();
        const QScopedValueRollback rippling(m_rippling, true);
        for (const DayLayout *layout : m_grid.dayLayouts().layouts(*kind))
            if (DisplayStyle *own = unlockedOwnStyle(layout))
                copy(*own);
    }
    m_grid.needsDisplay();
}

void GridDayStyles::rippleMasterDisplayStyle(const DisplayStyle *master, const QVariant &value, const QString &key)
{
    ripple(master, [&](DisplayStyle &own) { own.setValueForKey(value, key); });
}

void GridDayStyles::rippleMasterDisplayStyle(const DisplayStyle *master, const QVariantMap &calendarImageChange)
{
    ripple(master, [&](DisplayStyle &own) {
        if (CalendarImage *picture = own.calendarImage())
            for (auto change = calendarImageChange.begin(); change != calendarImageChange.end(); ++change)
                picture->setValueForKey(change.value(), change.key());
    });
}

void GridDayStyles::announceStylesChanged() const
{
    const auto *layout = dynamic_cast<const ManagedObject *>(m_grid.calendarLayout());
    NotificationQueue::defaultQueue().enqueue(Notification(GridInspectedTargetDisplayStylesChanged, layout),
                                              {NotificationQueue::CoalesceOnName});
}
