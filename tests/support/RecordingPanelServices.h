#pragma once

#include "elements/tokens/PanelServices.h"

#include <vector>

// Stands for the inspectors: answers a chosen active calendar and records
// the panes it is asked to open.
class RecordingPanelServices : public PanelServices
{
public:
    struct PaneRequest
    {
        int pane;
        int tab;
        InspectorShow show;
        bool operator==(const PaneRequest &) const = default;
    };

    const Calendar *activeCalendar() const override { return calendar; }
    void goToPaneTab(int pane, int tab, InspectorShow show) override { requests.push_back({pane, tab, show}); }

    const Calendar *calendar = nullptr;
    std::vector<PaneRequest> requests;
};
