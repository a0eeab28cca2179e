#pragma once

class Calendar;

// Whether the inspector is brought up even when the user hid it.
enum class InspectorShow {
    IfVisible,
    Force,
};

// The inspector's panes.
enum InspectorPane {
    CalendarInspectorPane = 0,
    EventInspectorPane = 1,
    ElementInspectorPane = 2,
    GridInspectorPane = 3,
    DayInspectorPane = 4,
};
// The tab the pane shows now.
constexpr int CurrentInspectorTab = -100;

// What tokens ask of the inspectors, which live in a higher layer and
// install their implementation here. With none installed there is no active
// document and nothing to open. Main thread only.
class PanelServices
{
public:
    virtual ~PanelServices() = default;

    // The calendar of the document the inspectors show; null when none.
    virtual const Calendar *activeCalendar() const = 0;
    // Opens an inspector on a pane (InspectorPane) and one of its tabs.
    virtual void goToPaneTab(int pane, int tab, InspectorShow show) = 0;

    // Null when none is installed.
    static PanelServices *current();
    // Installs `services` (null for none); answers the one it replaces. The
    // caller keeps ownership. Prefer ScopedPanelServices.
    static PanelServices *setCurrent(PanelServices *services);
};
