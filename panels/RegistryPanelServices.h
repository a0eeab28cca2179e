#pragma once

#include "elements/tokens/PanelServices.h"

class PanelRegistry;

// What the lower layers ask of the panels, answered by the registry: the
// active document's calendar, and the switch to a pane and tab.
class RegistryPanelServices : public PanelServices
{
public:
    explicit RegistryPanelServices(PanelRegistry &registry) : m_registry(registry) {}

    const Calendar *activeCalendar() const override;
    void goToPaneTab(int pane, int tab, InspectorShow show) override;

private:
    PanelRegistry &m_registry;
};
