#pragma once

#include "model/GridCellKind.h"
#include "platform/store/ObjectSelection.h"

#include <QList>
#include <QSet>

class DayLayout;
class DisplayStyle;
class GridDayLayoutSets;
class ManagedObject;

// What is selected inside a grid: the day layouts of the clicked cells, the
// styles the inspector edits for them, and the events selected in the
// grid's cells. Cleared whenever the columns or the page change.
class GridSelection
{
public:
    const QSet<DayLayout *> &selectedDayLayouts() const { return m_dayLayouts; }
    void setSelectedDayLayouts(const QSet<DayLayout *> &layouts) { m_dayLayouts = layouts; }
    // The same layouts by their dates, earliest first.
    QList<DayLayout *> selectedDayLayoutsByDate() const;
    // The earliest selected layout in a set of `sets` of one of `kinds`.
    DayLayout *earliestSelectedDayLayout(const GridDayLayoutSets &sets, const QList<GridCellKind> &kinds) const;
    const QSet<DisplayStyle *> &selectedDisplayStyles() const { return m_displayStyles; }
    void setSelectedDisplayStyles(const QSet<DisplayStyle *> &styles) { m_displayStyles = styles; }
    void clearDays()
    {
        m_dayLayouts.clear();
        m_displayStyles.clear();
    }

    // In the order selected; none deleted since.
    QList<ManagedObject *> selectedEvents() const { return m_events.objects(); }
    bool isSelectedEvent(const ManagedObject *event) const { return m_events.contains(event); }
    void setSelectedEvents(const QList<ManagedObject *> &events) { m_events.set(events); }

    void clear()
    {
        clearDays();
        m_events.set({});
    }

private:
    QSet<DayLayout *> m_dayLayouts;
    QSet<DisplayStyle *> m_displayStyles;
    ObjectSelection m_events;
};
