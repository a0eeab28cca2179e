#pragma once

#include "model/GridCellKind.h"

#include <QList>
#include <QSet>

class DayLayout;
class DisplayStyle;
class GridDayLayoutSets;

// The days selected inside a grid: the day layouts of the clicked cells and
// the styles the inspector edits for them (the events selected in its cells
// are GridEventSelection's). Cleared whenever the columns or the page change.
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
    void clear()
    {
        m_dayLayouts.clear();
        m_displayStyles.clear();
    }

private:
    QSet<DayLayout *> m_dayLayouts;
    QSet<DisplayStyle *> m_displayStyles;
};
