#pragma once

#include <QSet>

class DayLayout;
class DisplayStyle;
class Event;

// What is selected inside a grid: the day layouts of the clicked cells and
// the styles the inspector edits for them, cleared whenever the columns or
// the page change; and the events selected in the grid, by identity.
class GridSelection
{
public:
    const QSet<DayLayout *> &selectedDayLayouts() const { return m_dayLayouts; }
    void setSelectedDayLayouts(const QSet<DayLayout *> &layouts) { m_dayLayouts = layouts; }
    const QSet<DisplayStyle *> &selectedDisplayStyles() const { return m_displayStyles; }
    void setSelectedDisplayStyles(const QSet<DisplayStyle *> &styles) { m_displayStyles = styles; }
    const QSet<const Event *> &selectedEvents() const { return m_events; }
    void setSelectedEvents(const QSet<const Event *> &events) { m_events = events; }
    void clear()
    {
        m_dayLayouts.clear();
        m_displayStyles.clear();
    }

private:
    QSet<DayLayout *> m_dayLayouts;
    QSet<DisplayStyle *> m_displayStyles;
    QSet<const Event *> m_events;
};
